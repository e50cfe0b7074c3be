#pragma once

#include <cstdlib>
#include <filesystem>

#include "game_types.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

// The bundled content folder the tests run against.
namespace bundled_test {

inline std::filesystem::path bundledContent() {
    const char* dir = std::getenv("FINWHIRL_CONTENT");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("content");
}

// Loads the story scene into a world, as the story panel starts the level of that index.
inline bool enterStoryLevel(fw::World& world, const fw::ContentLibrary& library, int level) {
    world.setTypes(&gameTypes());
    library.registerScenes(world.scenes());
    world.settings().setInt("Level", level);
    return world.loadSceneNow("StoryScene");
}

}  // namespace bundled_test
