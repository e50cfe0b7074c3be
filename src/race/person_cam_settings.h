#pragma once

#include "platform/reflect/registry.h"

// A chase-camera framing: how high above and how far behind its target the camera sits, and the angle
// it is turned by. Beasts and vehicles each carry one.
struct PersonSpecCamSettings {
    float height = 0.0f;
    float distance = 0.0f;
    float angle = 0.0f;

    static void describe(fw::Registry<PersonSpecCamSettings>& r);
};
