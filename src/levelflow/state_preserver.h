#pragma once

#include "platform/reflect/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

// An object hidden during the intro tour, with whether it was active before, so that only what was
// shown comes back.
struct StatePreserver {
    fw::Ref<fw::GameObject> item;
    bool preState = false;

    static void describe(fw::Registry<StatePreserver>& r);
};
