#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/time/burst_ring.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

// A short burst of stars on screen for a purchase or a reward: thrown up from a point, they fall back
// and fade out. The stars are images made under this object when it wakes; it should sit on a canvas
// drawn over the screen's controls. It runs on real time, like the button presses that start it.
class Celebration : public fw::Behaviour<Celebration, "Celebration"> {
public:
    const fw::Sprite* sprite = nullptr;
    int pieces = 24;
    float seconds = 1.5f;
    glm::vec2 origin{640.0f, 300.0f};  // on the 1280×720 reference screen
    float size = 40.0f;                // of a star, reference pixels

    void Awake() override;
    void Update() override;
    void Play();  // starts again from the beginning when already playing
    bool playing() const;

    static void describe(fw::Registry<Celebration>& r);

private:
    float now() const;
    void place(std::size_t piece, float t);
    void showPieces(bool shown);

    std::vector<fw::Ref<fw::Image>> stars_;
    fw::BurstRing<1> burst_;  // a new burst takes the place of one still playing
    bool shown_ = false;
};
