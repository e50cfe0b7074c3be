#pragma once

#include <cstdlib>
#include <filesystem>

#include "frontend/gameplay.h"

// The bundled content folder the tests run against, and the beast choice the race reads from it.
namespace bundled_test {

inline std::filesystem::path bundledContent() {
    const char* dir = std::getenv("FINWHIRL_CONTENT");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("content");
}

// The beast choice outlives scenes; tests that set it leave it as the shop's start would.
struct BeastChoice {
    BeastChoice(int kind, int costume) {
        gameplay::playercount = kind;
        gameplay::typecount = costume;
    }
    ~BeastChoice() { gameplay::playercount = gameplay::typecount = 0; }
};

}  // namespace bundled_test
