/*
 * Throws a fixed set of star images up and lets them fall, grow and fade. Awake builds the stars
 * hidden, Play stamps a burst with the current unscaled time and shows them, and Update turns the
 * time since then into a pose for each star through place until the burst ends. No pose builds on
 * the one before it, so a star's path depends on its index and the elapsed time, not on the frame
 * rate.
 */
#include "frontend/celebration.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>
#include <glm/vec4.hpp>

#include "platform/world/world.h"

namespace {

constexpr float kGravity = -1400.0f;  // reference pixels per second squared
constexpr float kFadeFrom = 0.6f;     // of the burst's length, when the stars start to fade

constexpr std::array kColours = {glm::vec4{1.0f, 0.8f, 0.2f, 1.0f}, glm::vec4{1.0f, 0.45f, 0.55f, 1.0f},
                                 glm::vec4{0.4f, 0.9f, 0.55f, 1.0f}, glm::vec4{0.5f, 0.75f, 1.0f, 1.0f},
                                 glm::vec4{1.0f, 1.0f, 1.0f, 1.0f}};

// A star's throw: spread over a fan pointing up, each at a speed of its own, the same every burst.
glm::vec2 throwOf(std::size_t piece, std::size_t count) {
    // With 24 stars, piece 0 leaves at 20 degrees and piece 23 at 160; a lone star goes straight
    // up, which also avoids dividing by zero.
    const float share = count > 1 ? static_cast<float>(piece) / static_cast<float>(count - 1) : 0.5f;
    const float angle = glm::radians(20.0f + 140.0f * share);
    // Speeds run from 620 to just under 880: piece 1 gets about 781, piece 2 wraps round to about
    // 681.
    const float speed = 620.0f + 260.0f * std::fmod(static_cast<float>(piece) * 0.618f, 1.0f);
    return speed * glm::vec2(std::cos(angle), std::sin(angle));
}

}  // namespace

void Celebration::describe(fw::Registry<Celebration>& r) {
    r.purpose("A short burst of stars on screen for a purchase or a reward.");
    r.field("sprite", &Celebration::sprite);
    r.field("pieces", &Celebration::pieces);
    r.field("seconds", &Celebration::seconds);
    r.field("origin", &Celebration::origin);
    r.field("size", &Celebration::size);
    r.positive("pieces");
    r.positive("seconds");
    r.positive("size");
    r.operation("Play", &Celebration::Play);
}

void Celebration::Awake() {
    for (int i = 0; i < pieces; ++i) {
        fw::GameObject& star = world().createObject(fmt::format("Star{}", i + 1), &gameObject());
        fw::Image& image = star.addComponent<fw::Image>();
        image.sprite = sprite;
        image.color = kColours[static_cast<std::size_t>(i) % kColours.size()];
        stars_.push_back(image);
        star.SetActive(false);
    }
}

void Celebration::Play() {
    burst_.begin(now());
    showPieces(true);
    // Posed at once, or the stars would keep the last burst's final pose until the next Update.
    for (std::size_t i = 0; i < stars_.size(); ++i) place(i, 0.0f);
}

bool Celebration::playing() const {
    return burst_.liveAt(now(), seconds) > 0;
}

void Celebration::Update() {
    if (!shown_) return;
    if (!playing()) {
        showPieces(false);
        return;
    }
    burst_.forEachLive(now(), seconds, [&](std::monostate, float life) {
        for (std::size_t i = 0; i < stars_.size(); ++i) place(i, life * seconds);
    });
}

float Celebration::now() const {
    return world().time().unscaledTime();
}

void Celebration::place(std::size_t piece, float t) {
    fw::Image* star = stars_[piece].get();
    if (!star) return;
    const glm::vec2 centre =
        origin + throwOf(piece, stars_.size()) * t + glm::vec2(0.0f, 0.5f * kGravity * t * t);
    // Starts at 0.4 of full size and reaches it after 0.2 seconds.
    const float grown = size * std::min(1.0f, 0.4f + 3.0f * t);
    star->screenRect = {centre - grown * 0.5f, grown, grown};
    // Over 1.5 seconds, alpha holds at 1 until 0.9, is 0.5 at 1.2 and ends at 0.
    star->color.a = std::clamp((seconds - t) / (seconds * (1.0f - kFadeFrom)), 0.0f, 1.0f);
}

void Celebration::showPieces(bool shown) {
    shown_ = shown;
    for (const fw::Ref<fw::Image>& star : stars_)
        if (fw::Image* image = star.get()) image->gameObject().SetActive(shown);
}
