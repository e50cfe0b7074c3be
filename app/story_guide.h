#pragma once

#include <vector>

#include "platform/core/ref.h"

namespace fw {
class GameObject;
class World;
}  // namespace fw

// Where a player of a story level walks next: the nearest task spot of the running stages not yet
// walked to (pickable and switch points, destinations, animation points, conversations begun by
// walking up). The bot walks to it with the joystick and presses what then shows.
class StoryGuide {
public:
    explicit StoryGuide(fw::World& world) : world_(world) {}

    // The spot to walk to now, if any: the nearest to the character.
    fw::GameObject* next(const fw::GameObject& character) const;
    void reached(fw::GameObject& spot) { reached_.emplace_back(spot); }

private:
    bool alreadyReached(const fw::GameObject& spot) const;
    std::vector<fw::GameObject*> spots() const;

    fw::World& world_;
    std::vector<fw::Ref<fw::GameObject>> reached_;
};
