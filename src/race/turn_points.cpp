/*
 * Hands out the positions of a turn's three points together with its time factor. Reading is not
 * neutral: the second and third getters change the tag on the object of p1, so the order of the
 * calls decides which tag it ends with.
 */
#include "race/turn_points.h"

namespace {

glm::vec3 positionOf(const fw::Ref<fw::GameObject>& point) {
    const fw::GameObject* object = point.get();
    // An empty reference reads as the origin, which a caller cannot tell from a point really
    // placed there.
    return object ? object->transform.position() : glm::vec3(0.0f);
}

}  // namespace

void TurnPoints::describe(fw::Registry<TurnPoints>& r) {
    r.purpose(
        "The three control points of a course turn, on the trigger volume (tag \"TurnStart\") where the turn "
        "begins.");
    r.field("p1", &TurnPoints::p1);
    r.field("p2", &TurnPoints::p2);
    r.field("p3", &TurnPoints::p3);
    r.field("timeFactor", &TurnPoints::timeFactor);
    r.operation("getp1", &TurnPoints::getp1);
    r.operation("getp2", &TurnPoints::getp2);
    r.operation("getp3", &TurnPoints::getp3);
    r.operation("getTFactor", &TurnPoints::getTFactor);
}

glm::vec3 TurnPoints::getp1() {
    return positionOf(p1);
}

glm::vec3 TurnPoints::getp2() {
    // On a repeated read this turns "TurnEnd" back into "WayPoint" until getp3 is called.
    tagStartPoint("WayPoint");
    return positionOf(p2);
}

glm::vec3 TurnPoints::getp3() {
    tagStartPoint("TurnEnd");
    return positionOf(p3);
}

float TurnPoints::getTFactor() {
    return timeFactor;
}

void TurnPoints::tagStartPoint(const char* tag) const {
    fw::GameObject* start = p1.get();
    if (start && !start->CompareTag(tag)) start->tag = tag;
}
