#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

// When the player walks into this object's trigger volume, one group of scene objects goes off and
// another comes on, for good.
class GroupSwitch : public fw::Behaviour<GroupSwitch, "GroupSwitch"> {
public:
    fw::Ref<fw::GameObject> groupOne;
    fw::Ref<fw::GameObject> groupTwo;

    void OnTriggerEnter(fw::Collider& other) override;
    static void describe(fw::Registry<GroupSwitch>& r);
};
