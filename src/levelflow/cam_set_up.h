#pragma once

#include <cstdint>
#include <string>

#include "platform/reflect/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

// One shot of a level's intro tour: where the camera starts, what it looks at, how it moves, for how
// long, and the caption it brings.
struct CamSetUp {
    enum class CamEffects : std::int32_t { ZOOM_IN = 0, ZOOM_OUT = 1, ROTATIE_AROUND = 2 };

    fw::Ref<fw::GameObject> CameraPosition;  // start pose (zoom in, orbit) or the point a zoom out reaches
    fw::Ref<fw::GameObject> centerOfFocus;
    CamEffects camEffect = CamEffects::ZOOM_IN;
    float camSpeed = 1.0f;  // distance per second; for an orbit also its degrees per frame
    float duration = 3.0f;  // seconds of game time
    float distance = 3.0f;  // where a zoom in stops short of the focus
    std::string infotext;   // empty: no caption
    bool changeText = false;

    static void describe(fw::Registry<CamSetUp>& r);
};
