#pragma once

#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"

// The first-run tutorial: pages shown one per button press over a paused game.
class Tutorials : public fw::Component {
public:
    fw::Ref<fw::GameObject> Tutorial;
    fw::Ref<fw::Image> tutorialPanel;  // its object holds the pages as children, in page order
    int progress = 0;                  // next page to show

    void Start() override;

    void tutorialOk();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<Tutorials>(); }
    static void describe(fw::Registry<Tutorials>& r);
};
