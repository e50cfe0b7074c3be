#include "platform/render/sprite_look.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace fw {

namespace {

struct NamedLook {
    std::string_view name;
    SpriteLook look;
};

constexpr std::array kLooks = {
    NamedLook{"black", {{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f}},
    NamedLook{"backdrop", {{0.05f, 0.22f, 0.38f, 1.0f}, 0.0f}},
    NamedLook{"panel", {{0.06f, 0.14f, 0.28f, 0.94f}, 28.0f}},
    NamedLook{"privacy", {{0.06f, 0.14f, 0.28f, 0.96f}, 28.0f}},
    NamedLook{"consent", {{0.10f, 0.18f, 0.34f, 0.97f}, 28.0f}},
    NamedLook{"button", {{0.98f, 0.58f, 0.14f, 1.0f}, 20.0f}},
    NamedLook{"logo", {{0.04f, 0.42f, 0.72f, 1.0f}, 0.0f}},
    NamedLook{"loading_bar", {{0.30f, 0.82f, 1.0f, 1.0f}, 10.0f}},
    NamedLook{"stamina_bar", {{0.32f, 0.86f, 0.36f, 1.0f}, 10.0f}},
    NamedLook{"boost_base", {{0.62f, 0.74f, 0.86f, 0.95f}, 18.0f}},
    NamedLook{"boost_gauge", {{1.0f, 0.84f, 0.2f, 0.9f}, 18.0f}},
    NamedLook{"coin", {{1.0f, 0.82f, 0.2f, 1.0f}, 40.0f}},
    NamedLook{"lock", {{0.66f, 0.68f, 0.74f, 0.95f}, 20.0f}},
    NamedLook{"hit_effect", {{0.9f, 0.1f, 0.1f, 0.35f}, 0.0f}},
    // A dark, see-through disc: it shows on the light floors and the quay alike.
    NamedLook{"joystick", {{0.04f, 0.1f, 0.22f, 0.4f}, 120.0f}},
    NamedLook{"guide_marker", {{1.0f, 0.86f, 0.1f, 0.95f}, 22.0f}},
    // Tutorial pages carry white text: deep colours of their own.
    NamedLook{"tutorial_welcome", {{0.04f, 0.27f, 0.42f, 1.0f}, 28.0f}},
    NamedLook{"tutorial_tap", {{0.05f, 0.33f, 0.2f, 1.0f}, 28.0f}},
    NamedLook{"tutorial_swipe", {{0.42f, 0.25f, 0.04f, 1.0f}, 28.0f}},
    NamedLook{"tutorial_shop", {{0.3f, 0.13f, 0.42f, 1.0f}, 28.0f}},
};

// Any other sprite: a steady light hue of its own, so distinct icons differ and dark labels read on it.
SpriteLook hashedLook(std::string_view name) {
    const std::size_t hash = std::hash<std::string_view>{}(name);
    const float hue = static_cast<float>(hash % 360) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    const std::array<glm::vec3, 6> wheel = {glm::vec3{1, x, 0}, {x, 1, 0}, {0, 1, x},
                                            {0, x, 1},          {x, 0, 1}, {1, 0, x}};
    const glm::vec3 rgb = wheel[static_cast<std::size_t>(hue) % 6] * 0.45f + 0.5f;
    return {{rgb, 1.0f}, 16.0f};
}

}  // namespace

SpriteLook SpriteLook::named(std::string_view sprite) {
    for (const NamedLook& named : kLooks)
        if (named.name == sprite) return named.look;
    return hashedLook(sprite);
}

}  // namespace fw
