/*
 * Registers the list of tour shots for reflection and looks one up by index, with null for an
 * index out of range.
 */
#include "levelflow/point_of_interest.h"

void PointOfInterest::describe(fw::Registry<PointOfInterest>& r) {
    r.field("items", &PointOfInterest::items);
}

const CamSetUp* PointOfInterest::getCameraFocus(int listIndex) const {
    if (listIndex < 0 || listIndex >= static_cast<int>(items.size())) return nullptr;
    return &items[static_cast<std::size_t>(listIndex)];
}
