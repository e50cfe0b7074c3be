#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/routine/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

// The launch splash: the logo alone, then a short loading bar, then the main menu of this scene.
class VideoLogo : public fw::Behaviour<VideoLogo, "VideoLogo"> {
public:
    // Splash or straight to the menu, per world: the splash plays once a run, and coming back to the
    // menu scene later shows the menu at once.
    static inline fw::WorldLocal<bool> showlogo{true};

    std::vector<fw::Ref<fw::Canvas>> canvases;  // the menu canvases revealed at the end
    fw::Ref<fw::GameObject> mainmenu;
    fw::Ref<fw::Canvas> loadingCanvas;
    fw::Ref<fw::Image> loader;
    float waitTime = 8.0f;
    float loadingCanvasWait = 4.0f;
    bool isLoading = false;
    float loading = 0.0f;

    void Start() override;
    void Update() override;

    static void describe(fw::Registry<VideoLogo>& r);

private:
    fw::Routine Splash();
    void setCanvasesActive(bool active);
};
