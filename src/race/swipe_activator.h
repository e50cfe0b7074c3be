#pragma once

#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

class SwipeManager;

// A trigger on the course that switches the swipe detector on (with its hint) or off as the player's
// beast passes; each activator acts once.
class SwipeActivator : public fw::Component {
public:
    fw::Ref<fw::Image> swipe;  // the hint shown while swipes are on
    fw::Ref<SwipeManager> swipeManager;

    void Start() override;
    void OnTriggerEnter(fw::Collider& other) override;

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<SwipeActivator>(); }
    static void describe(fw::Registry<SwipeActivator>& r);

private:
    void toggleDetector(SwipeManager& detector) const;
};
