#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"

// The guide arrow: after everything has moved in a frame, it turns to face its target.
class Pointer : public fw::Behaviour<Pointer, "Pointer"> {
public:
    fw::Ref<fw::GameObject> point;

    void LateUpdate() override;

    static void describe(fw::Registry<Pointer>& r);
};
