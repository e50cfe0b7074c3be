#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"

// The guide arrow: after everything has moved in a frame, it turns about the vertical to face its
// target, so an arrow lying flat points along the ground however far above or below the target is.
class Pointer : public fw::Behaviour<Pointer, "Pointer"> {
public:
    fw::Ref<fw::GameObject> point;

    void LateUpdate() override;

    static void describe(fw::Registry<Pointer>& r);
};
