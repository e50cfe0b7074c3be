#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/registry.h"

// When the player walks into this object's trigger volume, one group of scene objects goes off and
// another comes on, for good.
class GroupSwitch : public fw::Component {
public:
    fw::Ref<fw::GameObject> groupOne;
    fw::Ref<fw::GameObject> groupTwo;

    void OnTriggerEnter(fw::Collider& other) override;

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<GroupSwitch>(); }
    static void describe(fw::Registry<GroupSwitch>& r);
};
