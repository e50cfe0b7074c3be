#pragma once

// Whether this test program runs under AddressSanitizer or ThreadSanitizer, where every frame of the
// game costs several times what it costs in the main build. A test that plays many races sweeps fewer
// of them there, through the same code; the main build runs them all.
namespace sanitized_test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

}  // namespace sanitized_test
