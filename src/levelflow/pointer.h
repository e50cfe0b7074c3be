#pragma once

#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

// The guide arrow: after everything has moved in a frame, it turns to face its target.
class Pointer : public fw::Component {
public:
    fw::Ref<fw::GameObject> point;

    void LateUpdate() override;

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<Pointer>(); }
    static void describe(fw::Registry<Pointer>& r);
};
