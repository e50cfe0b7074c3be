#pragma once

#include <cstddef>
#include <vector>

#include "levelflow/cam_set_up.h"
#include "levelflow/point_of_interest.h"
#include "levelflow/state_preserver.h"
#include "platform/reflect/registry.h"
#include "platform/routine/routine.h"
#include "platform/core/component.h"
#include "platform/ui/text.h"

class LevelManager;
class RotateAroundObject;

namespace fw {
class ChaseCamera;
}

// A level's intro tour, run as one task stage: the level camera leaves the player, shows the authored
// shots one after another (zoom in, zoom out or orbit, each with an optional caption), then returns
// to the player and the stage reports done. The level timer stands still meanwhile, and the objects
// that must not be seen are hidden for the tour's length.
class PointOfInterestsInLevel : public fw::Component {
public:
    PointOfInterest focusItems;
    fw::Ref<fw::GameObject> mainCamera;  // carries the chase camera and the orbit
    float wait = 3.0f;                   // length of the current shot
    float CameraSpeed = 1.0f;            // speed of the current shot
    std::vector<StatePreserver> CutSceneInvisibles;
    fw::Ref<fw::GameObject> infoPanel;
    fw::Ref<fw::Text> infoText;
    fw::Ref<LevelManager> levelManager;  // unset: the one on this object or its nearest ancestor

    CamSetUp camSetup;                     // the current shot
    fw::Ref<fw::GameObject> preCamFocus;   // the chase camera's target when the tour began
    fw::Ref<fw::GameObject> item;          // the current focus
    fw::Ref<fw::GameObject> zoomOutTrans;  // where a zoom out pulls back to
    bool zoomingIn = false;
    bool zoomingOut = false;
    bool rotate = false;
    float distance = 3.0f;  // where the current zoom in stops
    bool stop = false;      // the tour has ended

    void Start() override;
    void Update() override;

    fw::Routine ShowPOI();
    void HideCutSceneInvisiables();
    void ShowCutSceneInvisibles();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<PointOfInterestsInLevel>(); }
    static void describe(fw::Registry<PointOfInterestsInLevel>& r);

private:
    void beginShot(std::size_t index);
    void showCaption(std::size_t index);
    void startMovement();
    void endShot();
    void handBackCamera();
    void moveCamera(fw::Transform& camera) const;
    void placeCameraAt(const fw::Ref<fw::GameObject>& pose) const;
    void lookAtFocus() const;

    LevelManager* manager() const;
    fw::ChaseCamera* chase() const;
    RotateAroundObject* orbit() const;
};
