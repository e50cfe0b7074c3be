#pragma once

#include <dlfcn.h>

#include <gtest/gtest.h>

// Mesa's drivers keep some allocations for as long as they are loaded. SDL unloads them each time its
// video closes, and the sanitizer build's leak checker then reports those allocations, unreachable
// and unnamed. A test program that opens GL windows includes this header: it holds the libraries
// open for the whole program, which keeps them reachable, so the leak checker stays on for its tests
// and reports only leaks of our own.
namespace gl_test {

class MesaKeptLoaded : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                    "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
            ::dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
};

inline ::testing::Environment* const kMesaKeptLoaded =
    ::testing::AddGlobalTestEnvironment(new MesaKeptLoaded);

}  // namespace gl_test
