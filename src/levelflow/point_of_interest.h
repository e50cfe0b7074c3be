#pragma once

#include <vector>

#include "levelflow/cam_set_up.h"
#include "platform/reflect/registry.h"

// The shots of a level's intro tour, in the order they are shown.
struct PointOfInterest {
    std::vector<CamSetUp> items;

    // The shot at a list position, or none past the end.
    const CamSetUp* getCameraFocus(int listIndex) const;

    static void describe(fw::Registry<PointOfInterest>& r);
};
