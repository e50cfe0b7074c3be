/*
 * Registers the three values of a camera framing under their field names.
 */
#include "race/person_cam_settings.h"

void PersonSpecCamSettings::describe(fw::Registry<PersonSpecCamSettings>& r) {
    r.field("height", &PersonSpecCamSettings::height);
    r.field("distance", &PersonSpecCamSettings::distance);
    r.field("angle", &PersonSpecCamSettings::angle);
}
