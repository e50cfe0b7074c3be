#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

// While the player is inside this object's trigger volume the view goes from the regular camera to a
// cut-scene camera rig whose three virtual cameras (children 0 to 2 of cutSceneCineCam) look at the
// player, the third one also following it; leaving the volume brings the regular camera back.
class CutSceneOne : public fw::Behaviour<CutSceneOne, "CutSceneOne"> {
public:
    fw::Ref<fw::GameObject> vCamera;          // the regular camera
    fw::Ref<fw::GameObject> cutSceneCineCam;  // the virtual cameras
    fw::Ref<fw::GameObject> cutSceneCamera;   // the rig's camera

    void OnTriggerEnter(fw::Collider& other) override;
    void OnTriggerExit(fw::Collider& other) override;
    static void describe(fw::Registry<CutSceneOne>& r);

private:
    void aimShots(fw::GameObject& player) const;
};
