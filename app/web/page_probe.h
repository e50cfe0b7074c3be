#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace fw {
class World;
}

// What a test driving the page with touches sees of the game, as JSON: the scene, the time scale, the
// buttons a tap can press now (their bound operations and where they are on the page, in CSS pixels
// from its top left), the swipe hint shown ("up", "down" or ""), the player's speed and stamina in a
// race, and the close button of a full-screen ad on show. The test taps and swipes there like a
// player; nothing here presses anything.
std::string describePage(fw::World& world, glm::vec2 pageSize);
