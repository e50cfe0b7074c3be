/*
 * Adds the intro tour's component to the type registry.
 */
#include "levelflow/tour_types.h"

#include "levelflow/point_of_interests_in_level.h"

void registerTourTypes(fw::TypeRegistry& types) {
    types.add<PointOfInterestsInLevel>();
}
