#include "platform/animation/two_bone_ik.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "platform/core/transform.h"

namespace fw {
namespace {

constexpr float kTiny = 1e-6f;

// A unit vector at right angles to the given one.
glm::vec3 anyPerpendicular(const glm::vec3& v) {
    const glm::vec3 axis = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}

// The part of offset at right angles to the unit direction, normalised; zero when there is none.
glm::vec3 across(const glm::vec3& offset, const glm::vec3& direction) {
    const glm::vec3 side = offset - direction * glm::dot(offset, direction);
    const float length = glm::length(side);
    return length > kTiny ? side / length : glm::vec3(0.0f);
}

// Turns a bone so that the child at `from` moves to `to`, both seen from the bone's own position.
void aim(Transform& bone, const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 origin = bone.position();
    const glm::vec3 a = from - origin;
    const glm::vec3 b = to - origin;
    if (glm::length(a) < kTiny || glm::length(b) < kTiny) return;
    bone.setRotation(glm::rotation(glm::normalize(a), glm::normalize(b)) * bone.rotation());
}

}  // namespace

void TwoBoneIK::solve(Transform& upper, Transform& lower, const Transform& end, const glm::vec3& target,
                      const glm::vec3& pole) {
    const glm::vec3 root = upper.position();
    const glm::vec3 joint = lower.position();
    const float upperLength = glm::distance(root, joint);
    const float lowerLength = glm::distance(joint, end.position());
    if (upperLength < kTiny || lowerLength < kTiny) return;

    const glm::vec3 toTarget = target - root;
    const float targetDistance = glm::length(toTarget);
    const glm::vec3 direction =
        targetDistance > kTiny ? toTarget / targetDistance : glm::normalize(end.position() - root);
    const float reach =
        std::clamp(targetDistance, std::abs(upperLength - lowerLength) + kTiny, upperLength + lowerLength);

    glm::vec3 bend = across(pole - root, direction);
    if (bend == glm::vec3(0.0f)) bend = across(joint - root, direction);
    if (bend == glm::vec3(0.0f)) bend = anyPerpendicular(direction);

    // Law of cosines for the angle at the root.
    const float cosRoot = std::clamp((upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                                         (2.0f * upperLength * reach),
                                     -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
    const glm::vec3 wantedJoint = root + direction * (upperLength * cosRoot) + bend * (upperLength * sinRoot);
    const glm::vec3 wantedEnd = root + direction * reach;

    aim(upper, joint, wantedJoint);
    aim(lower, end.position(), wantedEnd);
}

}  // namespace fw
