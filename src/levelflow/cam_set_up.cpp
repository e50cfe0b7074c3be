/*
 * Registers the fields of one camera shot, from its pose and focus to its timing and caption,
 * under their names for reflection.
 */
#include "levelflow/cam_set_up.h"

void CamSetUp::describe(fw::Registry<CamSetUp>& r) {
    r.field("CameraPosition", &CamSetUp::CameraPosition);
    r.field("centerOfFocus", &CamSetUp::centerOfFocus);
    r.field("camEffect", &CamSetUp::camEffect);
    r.field("camSpeed", &CamSetUp::camSpeed);
    r.field("duration", &CamSetUp::duration);
    r.field("distance", &CamSetUp::distance);
    r.field("infotext", &CamSetUp::infotext);
    r.field("changeText", &CamSetUp::changeText);
}
