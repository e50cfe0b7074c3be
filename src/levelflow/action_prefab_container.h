#pragma once

#include "platform/reflect/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

// One stage of a level: its stage number and the object switched on while it runs.
struct ActionPrefabContainer {
    int order = 0;
    fw::Ref<fw::GameObject> prefab;  // may be left unset by the level's author
    bool toggle = false;

    ActionPrefabContainer() = default;
    explicit ActionPrefabContainer(int stageOrder) : order(stageOrder) {}

    static void describe(fw::Registry<ActionPrefabContainer>& r);
};
