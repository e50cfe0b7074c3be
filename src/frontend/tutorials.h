#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/ui/image.h"

// The first-run tutorial: it opens on its first page over a paused game, and every press turns to the
// next page; the press on the last page closes it.
class Tutorials : public fw::Behaviour<Tutorials, "Tutorials"> {
public:
    fw::Ref<fw::GameObject> Tutorial;
    fw::Ref<fw::Image> tutorialPanel;  // its object holds the pages as children, in page order
    int progress = 0;                  // next page to show

    void Start() override;

    void tutorialOk();

    static void describe(fw::Registry<Tutorials>& r);

private:
    void turnPage();
};
