#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/ui/image.h"

// The first-run tutorial: it opens on its first page over a paused game, and every press turns to the
// next page; the press on the last page closes it. While it is up the back key is its own: it turns
// back a page, and on the first page it does nothing.
class Tutorials : public fw::Behaviour<Tutorials, "Tutorials"> {
public:
    fw::Ref<fw::GameObject> Tutorial;
    fw::Ref<fw::Image> tutorialPanel;  // its object holds the pages as children, in page order
    int progress = 0;                  // next page to show

    void Start() override;
    void Update() override;

    // A page is up: the main menu leaves the back key to the tutorial.
    bool showing() const;

    void tutorialOk();

    static void describe(fw::Registry<Tutorials>& r);

private:
    fw::GameObject* panelObject() const;
    void turnPage();
    void turnBack();
};
