#include "platform/camera/camera_shake.h"

namespace fw {

void CameraShake::OnEnable() {
    rest_ = transform().localPosition;
    shaken_ = rest_;
    shaking_ = true;
}

void CameraShake::OnDisable() {
    if (!shaking_) return;
    transform().localPosition = rest_;
    shaking_ = false;
}

// Runs after the chase camera has placed the object, so the offset rides on top of the follow. When
// nothing moved the object since the last shake, it shakes about the same rest position.
void CameraShake::OnAnimationPass() {
    if (transform().localPosition != shaken_) rest_ = transform().localPosition;
    // One draw a statement: the order of a call's arguments is the compiler's choice, and the sequence
    // must not be.
    const float x = nextUnit();
    const float y = nextUnit();
    const float z = nextUnit();
    shaken_ = rest_ + glm::vec3(x, y, z) * amplitude;
    transform().localPosition = shaken_;
}

// xorshift32 mapped to [-1, 1].
float CameraShake::nextUnit() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_) / static_cast<float>(UINT32_MAX) * 2.0f - 1.0f;
}

}  // namespace fw
