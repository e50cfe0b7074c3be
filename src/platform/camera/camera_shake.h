#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// Shakes its object while enabled: every frame the local position is the rest position plus a small
// pseudo-random offset (the same sequence every run). Disabling puts the object back at rest.
class CameraShake : public Behaviour<CameraShake, "CameraShake"> {
public:
    float amplitude = 0.2f;

    bool shaking() const { return shaking_; }
    glm::vec3 restPosition() const { return rest_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnAnimationPass() override;
    static void describe(Registry<CameraShake>& r) {
        r.purpose(
            "Shakes its object while enabled: every frame the local position is the rest position plus a "
            "small pseudo-random offset (the same sequence every run).");
        r.field("amplitude", &CameraShake::amplitude);
    }

private:
    float nextUnit();

    glm::vec3 rest_{0.0f};
    glm::vec3 shaken_{0.0f};
    bool shaking_ = false;
    std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace fw
