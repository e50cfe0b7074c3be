#pragma once

#include "allads.h"
#include "platform/world/world.h"

namespace ads_test {

// Seconds a frame of the ads tests lasts.
constexpr float kFrame = 0.1f;

// The start scene's bridge object, made the way a scene file makes it.
inline Allads& addBridge(fw::World& world) {
    Allads* bridge = nullptr;
    world.construct([&] { bridge = &world.createObject("Allads").addComponent<Allads>(); });
    return *bridge;
}

}  // namespace ads_test
