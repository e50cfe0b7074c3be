/*
 * Finds out which levels a scene holds and readies a settings store to start one of them. The list
 * comes from a short-lived session that enters the scene and asks its game manager. prepare()
 * checks the number against that list before it writes anything, so a refused number leaves the
 * settings and the scene name as they were.
 */
#include "level_start.h"

#include <algorithm>

#include "game_session.h"
#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_progress.h"
#include "levelflow/story_level_select.h"
#include "platform/settings/settings_store.h"

std::vector<LevelStart::Listed> LevelStart::listedIn(const fw::ContentLibrary& content,
                                                     const std::string& scene) {
    GameSession session(content, fw::SettingsStore::inMemory(), 60.0f);
    // enter() returns a text only when something is wrong, so a scene that cannot be entered gives
    // an empty list.
    if (session.enter(scene)) return {};
    const auto current = session.world().makeCurrent();
    std::vector<Listed> levels;
    if (const InteractionGameManager* manager = InteractionGameManager::instance.get())
        for (const LevelStatusHolder& entry : manager->levels)
            levels.push_back({entry.number, entry.levelObject ? entry.levelObject->path() : ""});
    return levels;
}

std::vector<int> LevelStart::levelsOf(const fw::ContentLibrary& content, const std::string& scene) {
    std::vector<int> numbers;
    for (const Listed& level : listedIn(content, scene)) numbers.push_back(level.number);
    return numbers;
}

std::optional<std::string> LevelStart::prepare(const fw::ContentLibrary& content, fw::SettingsStore& settings,
                                               int number, std::string& scene) {
    // Story levels are told apart by the zero-based index, the same form that is stored below.
    const bool story = StoryLevelSelect::isStoryLevel(number - 1);
    const std::string levelScene = story ? kStoryScene : kRaceScene;
    const std::vector<int> known = levelsOf(content, levelScene);
    if (std::find(known.begin(), known.end(), number) == known.end()) {
        std::string listed;
        for (const int level : known) listed += (listed.empty() ? "" : " ") + std::to_string(level);
        return levelScene + " has no level " + std::to_string(number) + " (its levels: " +
               (listed.empty() ? "none" : listed) + ")";
    }
    settings.setInt(LevelProgress::levelKey, number - 1);
    // A race level is looked up in kRaceScene but started through kLoadingScene; a story level
    // uses kStoryScene for both.
    scene = story ? kStoryScene : kLoadingScene;
    return std::nullopt;
}
