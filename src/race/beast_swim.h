#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/render/mesh_renderer.h"

// Makes a beast's body swim: on the object of its MeshRenderer, it sways the model from head to tail
// (see MeshRenderer::swim), slowly while the beast waits and wider and quicker the faster its object
// moves, as the drawn beast would drive itself along. Only the picture moves: the beast's speed and
// course are its followers'.
class BeastSwim : public fw::Behaviour<BeastSwim, "BeastSwim"> {
public:
    static constexpr float kEasePerSecond = 4.0f;  // how quickly the sway follows a change of speed

    float sway = 0.3f;            // tail swing at full speed, metres of the model
    float restSway = 0.08f;       // while waiting
    float fullSpeed = 15.0f;      // metres a second
    float restBeats = 0.6f;       // tail beats a second while waiting
    float beatsPerMetre = 0.12f;  // and more for each metre a second

    void Start() override;
    void LateUpdate() override;
    // The sway and the beats a second at a speed.
    float swayAt(float speed) const;
    float beatsAt(float speed) const;
    // The speed the sway follows, eased (metres a second).
    float swimSpeed() const { return speed_; }

    static void describe(fw::Registry<BeastSwim>& r);

private:
    fw::Ref<fw::MeshRenderer> body_;
    glm::vec3 last_{0.0f};
    float speed_ = 0.0f;
    float phase_ = 0.0f;
};
