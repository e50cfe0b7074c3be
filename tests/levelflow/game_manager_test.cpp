/*
 * Checks how the game manager picks a level, keeps check points, pays for a win and leaves a
 * level. LevelWorld carries the tests: start() builds the scene and runs one frame, call()
 * triggers an operation by name, and sceneAfterLoads() lets time pass so that a requested load can
 * finish. The stored "Level" value is a zero-based index while a LevelDef holds a one-based
 * number, so index 8 plays level 9. Settings that steer a start have to be written before start().
 * Results are read back from the settings, the log, the ad counts and the active scene.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "ads/allads.h"
#include "level_scene.h"
#include "levelflow/watchvideo.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/mediation_layer.h"
#include "platform/settings/settings_store.h"

using namespace levelflow_test;
using State = LevelStatusHolder::State;

namespace {

// The middle of a full-screen ad's close button, where a player's tap closes it.
glm::vec2 closeButtonMiddle() {
    // The button is kept as x, y, width and height, so half the size is added to the corner:
    // corner (10, 20) with size 40 by 40 gives (30, 40).
    const glm::vec4 close = fw::AdOverlay::kCloseButton;
    return {close.x + close.z / 2, close.y + close.w / 2};
}

// Race levels 1 to count, as the race scene lists them.
std::vector<LevelDef> raceLevels(int count) {
    std::vector<LevelDef> levels;
    // Numbers start at 1, so the entry at position i is the one that stored index i plays. A count
    // of 0 gives an empty list.
    for (int number = 1; number <= count; ++number) levels.push_back({number});
    return levels;
}

// A level scene registered as "MainScene", with the scenes its exits load.
struct LevelWorld {
    fw::World world;
    // Filled when MainScene is built, so read it after start(). A reload replaces it, and pointers
    // taken from it before then belong to the old scene.
    LevelScene scene;

    // The MainScene builder captures this, so a LevelWorld must stay where it was constructed. The
    // builder has its own copy of the levels, which lets a restart build the same scene again.
    explicit LevelWorld(std::vector<LevelDef> levels = {},
                        std::unique_ptr<fw::SettingsStore> store = fw::SettingsStore::inMemory())
        : world(std::move(store)) {
        world.scenes().add("Home", 0, {});
        world.scenes().add("MainScene", 1,
                           [this, levels](fw::World& w) { scene = buildLevelScene(w, levels); });
        world.scenes().add("CrazyLevelScene", 3, {});
        addBridge(world);
    }
    void start() {
        world.loadSceneNow("MainScene");
        world.step(1 / kFps);
    }
    int setting(const char* key) { return world.settings().getInt(key); }
    void call(const char* operation) {
        // Goes through the type's operation table by name, the way a button binding does, so a
        // renamed or unregistered operation shows up here. ASSERT_FALSE ends this helper and not
        // the calling test, which carries on with its own checks.
        const auto failure = scene.gm->typeInfo()->call(*scene.gm, operation, {});
        ASSERT_FALSE(failure) << *failure;
    }
    std::string sceneAfterLoads() {
        // An exit requests a load that finishes in a later frame. This call therefore moves the
        // world on by 0.2 s, and checks on the moment of the press must come before it.
        world.run(0.2f, kFps);
        return world.scenes().activeSceneName();
    }
};

}  // namespace

// A scene without levels logs the error but stays usable: both pop-up texts can still be set and
// Escape still opens the pause panel.
TEST(GameManagerLevels, EmptyListLogsAndStillAnswersInputAndTexts) {
    LevelWorld game;
    game.start();
    EXPECT_TRUE(loggedError(game.world.log(), "No Level Object found."));
    game.scene.gm->setInstructions("Collect the pearls");
    game.scene.gm->setStartInfo("Go!");
    EXPECT_EQ(game.scene.instructionText(game.scene.infoPanel), "Collect the pearls");
    EXPECT_EQ(game.scene.instructionText(game.scene.startPanel), "Go!");
    game.world.input().pressKey(fw::KeyCode::Escape);
    game.world.step(1 / kFps);
    EXPECT_TRUE(game.scene.pausePanel->activeSelf());
}

TEST(GameManagerLevels, AbsentLevelKeyPlaysLevelOne) {
    LevelWorld game(std::vector<LevelDef>{{1}, {2}});
    game.start();
    // The log names the index and not the level number: index 0 is level 1.
    EXPECT_TRUE(game.world.log().contains("0 Level Loaded."));
    EXPECT_TRUE(game.scene.levelObjects[0]->activeSelf());
    EXPECT_FALSE(game.scene.levelObjects[1]->activeSelf());
}

TEST(GameManagerLevels, RemovedEntryNeverRunsAndTheMissingNumberIsReported) {
    LevelWorld game(std::vector<LevelDef>{
        {1}, {2, 1, State::REMOVED_FROM_EXECUTIONQ}, {3, 1, State::PLACED_IN_EXECUTIONQ}});
    // Index 1 asks for level number 2, the entry taken out of the queue. No neighbour is started
    // in its place, so the three level objects stay off.
    game.world.settings().setInt("Level", 1);
    game.start();
    EXPECT_TRUE(loggedError(game.world.log(), "Level 2 not Found."));
    for (const fw::GameObject* level : game.scene.levelObjects)
        EXPECT_FALSE(level->activeSelf()) << level->name;
    // Entries 1 and 3 count as included and entry 2 as excluded, whether or not a level could be
    // started.
    EXPECT_EQ(game.scene.gm->gettotalBuildIncludedLevels(), 2);
    EXPECT_EQ(game.scene.gm->gettotalBuildExcludedLevels(), 1);
}

TEST(GameManagerLevels, LaterOfTwoEntriesWithTheSameNumberRuns) {
    LevelWorld game(std::vector<LevelDef>{{2}, {2}});
    // Index 1 means number 2, which both entries carry; the search lets the later match win.
    game.world.settings().setInt("Level", 1);
    game.start();
    EXPECT_FALSE(game.scene.levelObjects[0]->activeSelf());
    EXPECT_TRUE(game.scene.levelObjects[1]->activeSelf());
}

TEST(GameManagerLevels, DebugLevelStoresTheIndexOfTheNumberForTheNextStart) {
    LevelWorld game(std::vector<LevelDef>{{1}});
    game.start();
    // -2 is refused before anything is written. This has to be checked first, because the calls
    // below create the key.
    game.scene.gm->DebugLevel(-2);
    EXPECT_FALSE(game.world.settings().hasKey("Level"));
    game.scene.gm->DebugLevel(5);
    EXPECT_EQ(game.setting("Level"), 4);
    // 0 is let through and stored as 0 - 1 = -1. The next start turns that back into number 0,
    // which no entry has.
    game.scene.gm->DebugLevel(0);
    EXPECT_EQ(game.setting("Level"), -1);
    EXPECT_TRUE(game.world.log().contains("Level Saved with ID = -1"));
    game.start();
    EXPECT_TRUE(loggedError(game.world.log(), "Level 0 not Found."));
}

TEST(GameManagerCheckPoints, GetSaveAndLoadUseTheirOwnKey) {
    LevelWorld game(std::vector<LevelDef>{{1}, {2}, {3, 1, State::REMOVED_FROM_EXECUTIONQ}});
    game.start();
    InteractionGameManager& gm = *game.scene.gm;

    // Reading a check point that does not exist yet creates its key and leaves the level id at 0.
    gm.getCheckPoint();
    EXPECT_TRUE(game.world.settings().hasKey("CheckPoints"));
    EXPECT_EQ(gm.levelId, 0);
    // Saving moves the check point on from 0 to 1, the index of level 2, so the load below
    // switches on levelObjects[1].
    gm.SaveCheckPoint();
    EXPECT_EQ(game.setting("CheckPoints"), 1);
    EXPECT_TRUE(game.world.log().contains("1 Level Id saved."));
    EXPECT_EQ(game.setting("Level"), 0) << "check points never touch \"Level\"";

    // Loading appends every entry again: the counts double, the search still finds one entry.
    gm.LoadCheckPoint();
    EXPECT_TRUE(game.world.log().contains("Check Point Found."));
    EXPECT_TRUE(game.world.log().contains("1"));
    EXPECT_EQ(gm.currentLevel, 2);
    EXPECT_TRUE(game.scene.levelObjects[1]->activeSelf());
    EXPECT_TRUE(game.scene.levelObjects[0]->activeSelf()) << "the running level is left as it is";
    // Two runnable entries and one removed entry, listed twice: 2 + 2 = 4 included and 1 + 1 = 2
    // excluded.
    EXPECT_EQ(gm.gettotalBuildIncludedLevels(), 4);
    EXPECT_EQ(gm.gettotalBuildExcludedLevels(), 2);
    EXPECT_EQ(gm.totalBuildIncludedLevels, 4);
    // Rebuilding the lists drops the duplicates, which brings the included count from 4 back to 2.
    gm.updateLists();
    EXPECT_EQ(gm.gettotalBuildIncludedLevels(), 2);
}

TEST(GameManagerCheckPoints, LoadWithoutACheckPointStartsAtZero) {
    LevelWorld game;
    game.start();
    // The check point's settings key comes from this field, so a new name means a check point that
    // has not been saved. The level id of 5 is there to show that the load resets it.
    game.scene.gm->checkPoint = "Reef";
    game.scene.gm->levelId = 5;
    game.scene.gm->LoadCheckPoint();
    EXPECT_TRUE(game.world.log().contains("Check Point not found."));
    EXPECT_EQ(game.setting("Reef"), 0);
    EXPECT_EQ(game.scene.gm->levelId, 0);
    // One error comes from the start and one from the load, since both search the empty level
    // list.
    EXPECT_EQ(game.world.log().count("No Level Object found."), 2u);
}

// One exit from a level. The levelId and savedQuest fields are the stored values before the start;
// level, quest, coins and scene are what must be found afterwards. The name becomes part of the
// test name through PrintTo, so it has to be unique and made of letters, digits or underscores.
struct ExitCase {
    const char* name;
    const char* operation;
    int raceLevels;  // levels 1 to raceLevels, and one story level
    int levelId;
    int savedQuest;
    int level;
    int quest;
    int coins;
    const char* scene;
    friend void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }
};

// The parameterised tests run under the prefix ProgressAtTheEnd. The plain TESTs that share this
// suite name do not use the fixture.
class GameManagerExits : public testing::TestWithParam<ExitCase> {};

TEST_P(GameManagerExits, StoreProgressAndLoadTheirScene) {
    const ExitCase& c = GetParam();
    std::vector<LevelDef> levels = raceLevels(c.raceLevels);
    // The story level's number is one above its index. Its presence shows that the race count
    // leaves it out: with ten races, index 9 is still the last one.
    levels.push_back({LevelProgress::firstStoryIndex + 1});
    LevelWorld game(levels);
    game.world.settings().setInt("Level", c.levelId);
    game.world.settings().setInt("SavedQuest", c.savedQuest);
    game.world.settings().setInt("TotalScore", 500);
    game.start();
    game.call(c.operation);
    EXPECT_EQ(game.setting("Level"), c.level);
    EXPECT_EQ(game.setting("SavedQuest"), c.quest);
    EXPECT_EQ(game.setting("TotalScore"), c.coins);
    EXPECT_EQ(game.sceneAfterLoads(), c.scene);
}

// With ten races, completing index 8 stores index 9 and pays 1200 - 500 = 700 coins. Completing
// index 9 pays too but has no later race, so the index stays. Replaying index 2 moves "Level" to 3
// while "SavedQuest" keeps its higher 6. Skipping moves on in the same way without coins, and goes
// Home when no race is left.
INSTANTIATE_TEST_SUITE_P(
    ProgressAtTheEnd, GameManagerExits,
    testing::Values(ExitCase{"CompleteIndex8", "Next", 10, 8, 8, 9, 9, 1200, "CrazyLevelScene"},
                    ExitCase{"CompleteIndex9", "Next", 10, 9, 9, 9, 9, 1200, "CrazyLevelScene"},
                    ExitCase{"CompleteEarlyLevelAgain", "Next", 10, 2, 6, 3, 6, 1200, "CrazyLevelScene"},
                    ExitCase{"SkipIndex8", "SkipLevel", 10, 8, 8, 9, 9, 500, "CrazyLevelScene"},
                    ExitCase{"SkipIndex9GoesHome", "SkipLevel", 10, 9, 9, 9, 9, 500, "Home"},
                    ExitCase{"Home", "Home", 10, 4, 4, 4, 4, 500, "Home"},
                    ExitCase{"RestartUnwon", "Restart", 10, 4, 4, 4, 4, 500, "MainScene"},
                    // An eleventh race level: level 10 unlocks it, and it is the one that plays again.
                    ExitCase{"CompleteIndex9OfEleven", "Next", 11, 9, 9, 10, 10, 1200, "CrazyLevelScene"},
                    ExitCase{"SkipIndex10OfElevenGoesHome", "SkipLevel", 11, 10, 10, 10, 10, 500, "Home"},
                    // The first story level neither unlocks a race nor the next story level; its Next goes
                    // back to the menu's story levels.
                    ExitCase{"CompleteFirstStoryLevel", "Next", 11, LevelProgress::firstStoryIndex, 3,
                             LevelProgress::firstStoryIndex, 3, 1200, "Home"}),
    ::testing::PrintToStringParamName());

// The win is stored when the success pop-up shows. Next, Home and Again all leave it with the coins
// and the next level unlocked; only Again leaves the same level to play. A second press pays nothing.
TEST(GameManagerExits, AWonLevelPaysOnceWhicheverButtonLeavesTheSuccessPopUp) {
    // Level 5 is unlocked in each case. Restart differs in the stored "Level", which goes back to
    // the index 4 just played.
    const struct {
        const char* operation;
        int level;
        const char* scene;
    } cases[] = {{"Next", 5, "CrazyLevelScene"}, {"Home", 5, "Home"}, {"Restart", 4, "MainScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        LevelWorld game(raceLevels(10));
        game.world.settings().setInt("Level", 4);
        game.world.settings().setInt("SavedQuest", 4);
        game.world.settings().setInt("TotalScore", 500);
        game.start();
        game.scene.gm->ShowSuccessPopUp();
        // The level's start pop-up and its interstitial hold the game until the player closes them.
        for (int tenth = 0; tenth < 100 && !game.scene.successPanel->activeSelf(); ++tenth) {
            if (game.scene.startPanel->activeSelf()) game.call("startok");
            fw::AdOverlay::pointerUp(game.world.ads(), closeButtonMiddle());
            game.world.run(0.1f, kFps);
        }
        // The loop gives up after 100 tenths, about ten seconds, so a pop-up that did not open has
        // to stop the test here before the stored values are judged.
        ASSERT_TRUE(game.scene.successPanel->activeSelf());
        // Stored before any press: a game closed on the pop-up keeps its win.
        EXPECT_EQ(game.setting("TotalScore"), 500 + kWinCoins);
        EXPECT_EQ(game.setting("SavedQuest"), 5);
        game.call(c.operation);
        // The load is still pending, so the same manager receives the second press. Coins and
        // unlock must not move a second time.
        game.call(c.operation);  // pressed twice before the scene goes
        EXPECT_EQ(game.setting("TotalScore"), 500 + kWinCoins);
        EXPECT_EQ(game.setting("SavedQuest"), 5);
        EXPECT_EQ(game.setting("Level"), c.level);
        EXPECT_EQ(game.sceneAfterLoads(), c.scene);
    }
}

// Whatever pop-up paused the game, leaving the level lets the next scene run.
TEST(GameManagerExits, EveryWayOutLeavesTheGameRunning) {
    for (const char* operation : {"Next", "SkipLevel", "Home", "Restart"}) {
        LevelWorld game;
        game.start();
        // The time scale belongs to the world and outlives the scene, so a 0 left behind would
        // freeze the scene that loads next.
        game.world.time().setTimeScale(0);
        game.call(operation);
        EXPECT_EQ(game.world.time().timeScale(), 1.0f) << operation;
    }
}

// The store lives in a folder of its own, removed with its journal files once the game is gone.
void nextThatCannotStoreEverything(const std::filesystem::path& file) {
    LevelWorld game(raceLevels(10), fw::SettingsStore::open(file));
    game.world.settings().setInt("Level", 4);
    game.world.settings().setInt("TotalScore", 500);
    game.start();
    // The disk is full by the time the unlocked level is written, after the level and the coins.
    sqlite3* other = nullptr;
    // A second connection adds the trigger to the database file itself, so it also applies to the
    // connection the game holds. It is added after start(), which leaves the start's own writes
    // alone. ABORT undoes just the failing statement, so the level and coins written before it
    // return to their old values only if the whole save is rolled back.
    sqlite3_open(file.c_str(), &other);
    sqlite3_exec(other,
                 "CREATE TRIGGER full BEFORE INSERT ON settings WHEN NEW.key = 'SavedQuest' "
                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_THROW(game.scene.gm->Next(), fw::SettingsError);
    // A save that went through would have left 5 here and 1200 coins. The old values and the
    // absent key show that no part of it was kept.
    EXPECT_EQ(game.setting("Level"), 4);
    EXPECT_EQ(game.setting("TotalScore"), 500);
    EXPECT_FALSE(game.world.settings().hasKey("SavedQuest"));
    // The exception comes before a scene is requested, so the player remains in the level and can
    // press again.
    EXPECT_EQ(game.sceneAfterLoads(), "MainScene");
}

TEST(GameManagerExits, NextThatCannotStoreEverythingStoresNothingAndStaysInTheLevel) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("finwhirl-next-" + std::to_string(::getpid()));
    // The process id keeps test runs side by side apart. Clearing first removes what an earlier
    // run with the same id may have left, as an old trigger would break the setup.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    nextThatCannotStoreEverything(folder / "settings.db");
    std::filesystem::remove_all(folder);
}

TEST(GameManagerExitsAds, HomeHidesTheBannerAndRestartAsksTheVendorNetwork) {
    LevelWorld game;
    game.start();
    game.world.time().setTimeScale(0);
    // Restart loads the scene that is already active, so its name cannot show that a load took
    // place; the counter can.
    const int loads = game.world.scenes().loadsCompleted();
    game.call("Restart");
    EXPECT_EQ(game.world.ads().count(fw::AdRequestKind::Interstitial, fw::AdNetwork::Vendor), 1);
    EXPECT_EQ(game.world.time().timeScale(), 1.0f);
    EXPECT_EQ(game.sceneAfterLoads(), "MainScene");
    EXPECT_EQ(game.world.scenes().loadsCompleted(), loads + 1) << "the active scene again";
    game.call("Home");
    EXPECT_FALSE(game.world.ads().bannerShown());
    // One click for each of the two exits, both at volume 0.8, counted across the reload.
    EXPECT_EQ(volumesPlayed(game.world, "click"), (std::vector<float>{0.8f, 0.8f}));
}

// The choice is not a plain rotation by three: level 3 asks Vendor but level 6 asks Facebook.
// Level 0 and story levels ask no network.
TEST(GameManagerSuccessInterstitial, NetworkByRaceLevelNumberAndNoneForStoryLevels) {
    const struct {
        int number;
        std::optional<fw::AdNetwork> network;
    } cases[] = {{1, fw::AdNetwork::Facebook},
                 {2, fw::AdNetwork::AdMob},
                 {3, fw::AdNetwork::Vendor},
                 {5, fw::AdNetwork::AdMob},
                 {6, fw::AdNetwork::Facebook},
                 {8, fw::AdNetwork::Vendor},
                 {10, fw::AdNetwork::AdMob},
                 {11, fw::AdNetwork::Facebook},
                 {0, std::nullopt},
                 {LevelProgress::firstStoryIndex + 1, std::nullopt}};
    for (const auto& c : cases) {
        LevelWorld game;
        game.start();
        // The number alone decides the network, so it is set by hand in a world without level
        // objects.
        game.scene.gm->currentLevel = c.number;
        game.scene.gm->ShowSuccessPopUp();
        // Just past the 1.5 s after which the request is made, and well before the success panel
        // at 5 s.
        game.world.run(1.6f, kFps);
        const int requests = game.world.ads().count(fw::AdRequestKind::Interstitial);
        if (c.network) {
            EXPECT_EQ(requests, 1) << c.number;
            EXPECT_EQ(game.world.ads().count(fw::AdRequestKind::Interstitial, c.network), 1) << c.number;
            // The flag is cleared when the interstitial is requested, which is why it stays set
            // for levels without one.
            EXPECT_FALSE(game.scene.gm->levelup) << c.number;
        } else {
            EXPECT_EQ(requests, 0) << c.number;
            EXPECT_TRUE(game.scene.gm->levelup) << "stays set for the rest of the scene";
        }
    }
}

TEST(WatchVideo, OutcomesSkipOrRestartTheLevel) {
    LevelWorld game(raceLevels(10));
    game.world.settings().setInt("Level", 2);
    game.start();
    watchvideo& outcome = game.scene.manager->addComponent<watchvideo>();
    outcome.watchVideo();
    outcome.ifVideoNotWatched();
    EXPECT_EQ(game.world.ads().count(fw::AdRequestKind::Interstitial, fw::AdNetwork::Vendor), 1);
    game.world.ads().closeShownAd();  // the level plays again once the interstitial is closed
    EXPECT_EQ(game.sceneAfterLoads(), "MainScene");
    EXPECT_EQ(game.setting("Level"), 2);

    // The restart built a new scene, so the earlier outcome component went with the old manager
    // and a new one is needed. A watched video works as a skip: index 2 becomes 3, the level is
    // unlocked and no coins are paid.
    game.scene.manager->addComponent<watchvideo>().ifVideoWatched();
    EXPECT_EQ(game.setting("Level"), 3);
    EXPECT_EQ(game.setting("SavedQuest"), 3);
    EXPECT_EQ(game.setting("TotalScore"), 0);
    EXPECT_EQ(game.sceneAfterLoads(), "CrazyLevelScene");
}

TEST(WatchVideo, WithoutAGameManagerNothingHappens) {
    fw::World world;
    watchvideo& outcome = world.createObject("Reward").addComponent<watchvideo>();
    outcome.ifVideoWatched();
    outcome.ifVideoNotWatched();
    world.run(0.2f, kFps);
    // Looks at the whole store and not at single keys, so a write under some other name would be
    // noticed too.
    EXPECT_TRUE(world.settings().entries().empty());
    EXPECT_EQ(world.scenes().loadsCompleted(), 0);
}
