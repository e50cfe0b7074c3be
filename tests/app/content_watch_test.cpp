/*
 * Drives ContentWatch against a temporary copy of the bundled content while a GameSession plays
 * level 3 without a window. Each test edits the copied scene file and then calls check() by hand:
 * the first call after an edit answers Changing, and the next one either reloads the scene or
 * reports faults. The results are read back from the session's world, its notices and the watch's
 * output stream. Time passes only through step(), so a test decides exactly when frames run
 * between two checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "bundled_content.h"
#include "content_watch.h"
#include "game_session.h"
#include "game_types.h"
#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"

// The content watch of `play --watch`, headless on a copy of the bundled content: a clean edit is
// seen in the running level once the folder has settled, a faulty one shows its faults and changes
// nothing.
namespace {

namespace fs = std::filesystem;
using app_test::TempFolder;

// A file that cannot be opened reads as an empty string, which edit() then reports as text not
// found.
std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces every occurrence of `from` in the file.
void edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readText(file);
    // An ASSERT in a helper leaves only the helper: the failure is recorded, yet the calling test
    // runs on with the file unchanged.
    ASSERT_NE(text.find(from), std::string::npos) << from;
    // The search resumes behind the inserted text, so a replacement that contains `from` cannot
    // loop for ever: with "a" to "aa" the next search starts at 2, not at 0.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    // The unnamed stream is closed at the end of this statement, so the new text is in the file
    // before the next check().
    std::ofstream(file) << text;
}

// Member order matters: the session is built from the library, and the watch from the session and
// `out`. Destruction runs in reverse, so the watch goes first and the folder last.
struct WatchedRace {
    TempFolder folder;
    fs::path content = folder.path() / "content";
    std::unique_ptr<fw::ContentLibrary> library;
    std::unique_ptr<GameSession> session;
    std::ostringstream out;
    std::unique_ptr<ContentWatch> watch;

    WatchedRace() {
        fs::copy(BundledContent::folder(), content, fs::copy_options::recursive);
        library = fw::ContentLibrary::load(content, gameTypes());
        session = std::make_unique<GameSession>(*library, fw::SettingsStore::inMemory(), 60.0f);
        // The stored level counts from 0 while currentLevel counts from 1, hence 2 here and 3 in
        // the expectations. It has to be set before the scene is entered.
        session->world().settings().setInt("Level", 2);  // level 3
        EXPECT_FALSE(session->enter("MainScene"));
        watch = std::make_unique<ContentWatch>(content, *session, out);
        for (int frame = 0; frame < 30; ++frame) session->step();
    }
    std::string levelInstructions() {
        // Held in a named local so that it lasts until the function returns, covering the lookups
        // below.
        const auto current = session->world().makeCurrent();
        const fw::GameObject* level = session->world().findPath("Levels/Level3");
        const LevelManager* manager = level ? level->getComponent<LevelManager>() : nullptr;
        return manager ? manager->instructions : "(no level 3)";
    }
    // 0 stands for no manager in the scene and can't be mistaken for a level, as those start at 1.
    int playingLevel() {
        const auto current = session->world().makeCurrent();
        const InteractionGameManager* manager = InteractionGameManager::instance.get();
        return manager ? manager->currentLevel : 0;
    }
    std::vector<std::string> notices() const {
        std::vector<std::string> shown;
        for (const fw::Notices::Notice* notice : session->world().notices().shown()) shown.push_back(notice->message);
        return shown;
    }
};

TEST(ContentWatch, ACleanEditReloadsTheSceneInPlaceAndTheLevelStays) {
    WatchedRace race;
    EXPECT_EQ(race.watch->check(), ContentWatch::Outcome::Unchanged);
    const int loads = race.session->world().scenes().loadsCompleted();

    edit(race.content / "scenes" / "main_scene.json", "Tap left and right in turn", "Paddle hard");
    EXPECT_EQ(race.watch->check(), ContentWatch::Outcome::Changing);
    EXPECT_EQ(race.session->world().scenes().loadsCompleted(), loads) << "not while files are being written";
    EXPECT_EQ(race.watch->check(), ContentWatch::Outcome::Reloaded) << race.out.str();
    EXPECT_EQ(race.session->world().scenes().loadsCompleted(), loads + 1);
    EXPECT_EQ(race.session->world().scenes().activeSceneName(), "MainScene");
    race.session->step();  // the reloaded scene starts
    EXPECT_EQ(race.playingLevel(), 3) << "the player keeps the level";
    // rfind with position 0 matches only at the very start, so this tests for a prefix.
    EXPECT_EQ(race.levelInstructions().rfind("Paddle hard", 0), 0u) << race.levelInstructions();
    EXPECT_EQ(race.notices(), std::vector<std::string>{"Content reloaded: MainScene again"});
    for (int frame = 0; frame < 60; ++frame) race.session->step();
    EXPECT_EQ(race.watch->check(), ContentWatch::Outcome::Unchanged) << "once per change";
}

TEST(ContentWatch, AFaultyEditShowsItsFaultsAndTheGameGoesOnWithTheOldContent) {
    WatchedRace race;
    const std::string before = race.levelInstructions();
    const int loads = race.session->world().scenes().loadsCompleted();

    // Misspells a field name but leaves the JSON well formed, so the fault lies in the content and
    // not in the syntax.
    edit(race.content / "scenes" / "main_scene.json", "\"startWait\": 3", "\"startWiat\": 3");
    EXPECT_EQ(race.watch->check(), ContentWatch::Outcome::Changing);
    EXPECT_EQ(race.watch->check(), ContentWatch::Outcome::Faulty);
    EXPECT_EQ(race.session->world().scenes().loadsCompleted(), loads) << "nothing was loaded";
    EXPECT_EQ(race.levelInstructions(), before);
    const auto shown = race.notices();
    // Has to stop the test, since shown[0] and shown[1] are read next.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("Content not reloaded: ", 0), 0u) << shown[0];
    EXPECT_NE(shown[1].find("main_scene.json"), std::string::npos) << shown[1];
    EXPECT_NE(shown[1].find("startWiat"), std::string::npos) << shown[1];
    EXPECT_NE(race.out.str().find("startWiat"), std::string::npos) << race.out.str();
    for (int frame = 0; frame < 60; ++frame) race.session->step();
    EXPECT_EQ(race.playingLevel(), 3) << "the level plays on";

    // Mended, the content goes in.
    edit(race.content / "scenes" / "main_scene.json", "\"startWiat\": 3", "\"startWait\": 3");
    EXPECT_EQ(race.watch->check(), ContentWatch::Outcome::Changing);
    EXPECT_EQ(race.watch->check(), ContentWatch::Outcome::Reloaded) << race.out.str();
}

}  // namespace
