#pragma once

#include <glm/vec3.hpp>

#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

// The three control points of a course turn, on the trigger volume (tag "TurnStart") where the turn
// begins. Swimmers read the points in order p1, p2, p3 when they enter it.
class TurnPoints : public fw::Component {
public:
    fw::Ref<fw::GameObject> p1;  // start of the curve
    fw::Ref<fw::GameObject> p2;  // control point
    fw::Ref<fw::GameObject> p3;  // end of the curve
    float timeFactor = 0.005f;

    glm::vec3 getp1();
    // Both later reads retag the start point's object, so after a swimmer has read the turn it
    // carries "TurnEnd".
    glm::vec3 getp2();
    glm::vec3 getp3();
    float getTFactor();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<TurnPoints>(); }
    static void describe(fw::Registry<TurnPoints>& r);

private:
    void tagStartPoint(const char* tag) const;
};
