#pragma once

#include <cstdint>

#include "platform/reflect/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

// One level of a level scene: its number (1-based), whether it may run, and the object that holds it.
struct LevelStatusHolder {
    // Only REMOVED_FROM_EXECUTIONQ matters: such a level is taken out of the build and never runs.
    enum class State : std::int32_t {
        ACTIVE = 0,
        DEACTIVE = 1,
        PLACED_IN_EXECUTIONQ = 2,
        REMOVED_FROM_EXECUTIONQ = 3
    };

    State state = State::ACTIVE;
    int number = 0;
    fw::Ref<fw::GameObject> levelObject;

    LevelStatusHolder() = default;
    LevelStatusHolder(State entryState, int levelNumber, fw::Ref<fw::GameObject> object);

    bool excludedFromBuild() const { return state == State::REMOVED_FROM_EXECUTIONQ; }

    static void describe(fw::Registry<LevelStatusHolder>& r);
};
