/*
 * Turns the object about the player's current position each frame.
 */
#include "levelflow/rotate_around_object.h"

void RotateAroundObject::describe(fw::Registry<RotateAroundObject>& r) {
    r.purpose(
        "Orbits its object around the player: `angle` degrees about `axis` every frame (per frame, not per "
        "second, so the orbit speed follows the frame rate).");
    r.field("player", &RotateAroundObject::player);
    r.field("axis", &RotateAroundObject::axis);
    r.field("angle", &RotateAroundObject::angle);
}

void RotateAroundObject::Update() {
    // Without a player the object stays put. An angle of 2 at 60 frames a second makes 120 degrees
    // a second.
    if (const fw::GameObject* centre = player.get())
        transform().rotateAround(centre->transform.position(), axis, angle);
}
