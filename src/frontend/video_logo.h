#pragma once

#include <vector>

#include "platform/reflect/registry.h"
#include "platform/routine/routine.h"
#include "platform/core/component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

// The launch splash: the logo alone, then a short loading bar, then the main menu of this scene.
class VideoLogo : public fw::Component {
public:
    // Splash or straight to the menu. Nothing clears it, so every start of the menu scene shows the
    // splash.
    static inline bool showlogo = true;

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

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<VideoLogo>(); }
    static void describe(fw::Registry<VideoLogo>& r);

private:
    fw::Routine Splash();
    void setCanvasesActive(bool active);
};
