// Binds the stubs of one lazily loaded library (see lazy_libraries.cmake): opens the library and puts
// the address of each of its functions in the stubs' table. Called on the first call of any of them,
// with the caller's arguments kept aside by the stub.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

[[noreturn]] void missingFunction() {
    std::fputs("finwhirl: a function of a library loaded on demand is missing from it\n", stderr);
    std::abort();
}

}  // namespace

extern "C" void fw_lazy_bind(void** table, const char* names, int count, const char* soname) noexcept {
    static std::mutex binding;
    const std::lock_guard<std::mutex> lock(binding);
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "finwhirl: cannot load %s: %s\n", soname, dlerror());
        std::abort();
    }
    for (int i = 0; i < count; ++i, names += std::strlen(names) + 1) {
        void* function = dlsym(library, names);
        table[i] = function != nullptr ? function : reinterpret_cast<void*>(&missingFunction);
    }
}
