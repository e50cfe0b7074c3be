#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fw {
class ContentLibrary;
class SettingsStore;
}  // namespace fw

// `run --level N` and `play --level N`: a run that starts at level N the way the game's own selects
// start it. A race level goes as the level select sends it (its index under "Level", then the loading
// screen, which loads the race scene); a story level as the main menu's story panel does (its index
// under "Level", then the story scene). The unlocks are left as they are.
class LevelStart {
public:
    static constexpr const char* kRaceScene = "MainScene";
    static constexpr const char* kStoryScene = "StoryScene";
    static constexpr const char* kLoadingScene = "Loading";

    struct Listed {
        int number = 0;      // 1-based, as the level selects count
        std::string object;  // the path of its level object; empty when it has none
    };
    // The levels a level scene lists, in its order (none when the content lacks the scene or the scene
    // runs no levels).
    static std::vector<Listed> listedIn(const fw::ContentLibrary& content, const std::string& scene);
    // Their numbers alone.
    static std::vector<int> levelsOf(const fw::ContentLibrary& content, const std::string& scene);

    // Stores level `number` as the one to play and names the scene to start at in `scene`; or says
    // what is wrong when the content has no such level.
    static std::optional<std::string> prepare(const fw::ContentLibrary& content, fw::SettingsStore& settings,
                                              int number, std::string& scene);
};
