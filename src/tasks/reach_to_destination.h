#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

class Pointer;

// A destination stage: the player's guide arrow points at it, and the stage reports done when the
// player walks into its trigger volume.
class ReachToDestination : public fw::Behaviour<ReachToDestination, "ReachToDestination"> {
public:
    fw::Ref<fw::GameObject> player;  // only its tag is used
    fw::Ref<Pointer> arrow;
    std::string prefabInstructions;

    void Done();

    void Start() override;
    void OnTriggerEnter(fw::Collider& other) override;
    static void describe(fw::Registry<ReachToDestination>& r);
};
