#include "level_start.h"

#include <algorithm>

#include "game_session.h"
#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_progress.h"
#include "platform/settings/settings_store.h"

std::vector<int> LevelStart::levelsOf(const fw::ContentLibrary& content, const std::string& scene) {
    GameSession session(content, fw::SettingsStore::inMemory(), 60.0f);
    if (session.enter(scene)) return {};
    const auto current = session.world().makeCurrent();
    std::vector<int> levels;
    if (const InteractionGameManager* manager = InteractionGameManager::instance.get())
        for (const LevelStatusHolder& entry : manager->levels) levels.push_back(entry.number);
    return levels;
}

std::optional<std::string> LevelStart::prepare(const fw::ContentLibrary& content, fw::SettingsStore& settings,
                                               int number, std::string& scene) {
    const bool story = number > LevelProgress::firstStoryIndex;
    const std::string levelScene = story ? kStoryScene : kRaceScene;
    const std::vector<int> known = levelsOf(content, levelScene);
    if (std::find(known.begin(), known.end(), number) == known.end()) {
        std::string listed;
        for (const int level : known) listed += (listed.empty() ? "" : " ") + std::to_string(level);
        return levelScene + " has no level " + std::to_string(number) + " (its levels: " +
               (listed.empty() ? "none" : listed) + ")";
    }
    settings.setInt(LevelProgress::levelKey, number - 1);
    scene = story ? kStoryScene : kLoadingScene;
    return std::nullopt;
}
