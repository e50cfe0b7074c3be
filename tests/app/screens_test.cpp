#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "autoplay_bot.h"
#include "game_session.h"
#include "game_types.h"
#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_progress.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label_fit.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/screen_layout.h"
#include "platform/ui/text.h"
#include "race/finish_line.h"
#include "race/tap_player_controller.h"

// Every screen of the bundled game, checked as a player meets it: the bot plays from a fresh install
// through a won race, and each story level to its success; in every frame no two buttons within reach
// overlap, none sticks out of its panel and no button's label (nor a full-screen ad's) breaks onto a
// second line, and whenever a button shows for the first time each of the
// scene's pop-ups is opened in turn over what is on screen.
namespace {

constexpr float kScreensFps = 30.0f;
constexpr double kScreensPatience = 400.0;  // seconds of run

void collectPopUps(fw::GameObject& object, std::vector<fw::GameObject*>& out) {
    if (const fw::Image* image = object.getComponent<fw::Image>(); image && image->modal)
        out.push_back(&object);
    for (fw::GameObject* child : object.children()) collectPopUps(*child, out);
}

// Opens a pop-up with everything above it, calls back, and puts everything back as it was.
void whileOpen(fw::GameObject& popUp, const std::function<void()>& look) {
    std::vector<fw::GameObject*> shown;
    std::vector<fw::Canvas*> enabled;
    for (fw::GameObject* node = &popUp; node; node = node->parent()) {
        if (!node->activeSelf()) shown.push_back(node);
        if (fw::Canvas* canvas = node->getComponent<fw::Canvas>(); canvas && !canvas->enabled())
            enabled.push_back(canvas);
    }
    for (fw::GameObject* node : shown) node->SetActive(true);
    for (fw::Canvas* canvas : enabled) canvas->setEnabled(true);
    look();
    for (fw::Canvas* canvas : enabled) canvas->setEnabled(false);
    for (fw::GameObject* node : shown) node->SetActive(false);
}

// The faults seen on a run's screens, each once, with where it was first seen.
class ScreenWatch {
public:
    explicit ScreenWatch(fw::World& world) : world_(world), labels_(app_test::bundledLibrary().directory()) {}

    void everyFrame() {
        look("as played");
        if (newButtonShown()) openEachPopUp();
    }
    std::string report() const {
        std::string lines;
        for (const auto& [fault, where] : faults_) lines += "\n  " + fault + " (" + where + ")";
        return lines;
    }
    bool sound() const { return faults_.empty(); }
    bool opened(const std::string& popUp) const { return popUpsOpened_.contains(popUp); }

private:
    void look(const std::string& where) {
        for (const std::string& fault : fw::LayoutCheck::faults(world_, labels_))
            faults_.emplace(world_.scenes().activeSceneName() + ": " + fault, where);
    }
    bool newButtonShown() {
        bool found = false;
        fw::ScreenLayout::forEachElement(world_, [&](const fw::ScreenElement& element) {
            if (element.button) found |= buttonsSeen_.insert(element.object->path()).second;
        });
        return found;
    }
    void openEachPopUp() {
        std::vector<fw::GameObject*> popUps;
        for (fw::GameObject* root : world_.roots()) collectPopUps(*root, popUps);
        for (fw::GameObject* popUp : popUps) {
            popUpsOpened_.insert(popUp->path());
            whileOpen(*popUp, [&] { look("with " + popUp->path() + " opened"); });
        }
    }

    fw::World& world_;
    fw::LabelFit labels_;
    std::map<std::string, std::string> faults_;
    std::set<std::string> buttonsSeen_;
    std::set<std::string> popUpsOpened_;
};

// Plays with the bot until `done` holds, checking the screen in every frame.
void playWatched(GameSession& session, AutoplayBot& bot, ScreenWatch& watch,
                 const std::function<bool()>& done) {
    while (!done() && session.runTime() < kScreensPatience) {
        bot.beforeFrame(session.runTime());
        session.step();
        watch.everyFrame();
    }
    EXPECT_TRUE(done()) << "the bot is waiting for " << bot.waitingFor();
}

bool successShown() {
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    return manager && manager->successPanel && manager->successPanel->activeInHierarchy();
}

// From a fresh install, and again with the whale owned, whose costumes the shop then shows beside it.
TEST(Screens, ThroughAWonRaceNoButtonsOverlapOrLeaveTheirPanel) {
    for (const bool whaleOwned : {false, true}) {
        SCOPED_TRACE(whaleOwned ? "whale owned" : "fresh install");
        GameSession session(app_test::bundledLibrary(), fw::SettingsStore::inMemory(), kScreensFps);
        if (whaleOwned)
            for (const char* key : {"PrivacyPolicy", "Tutorial", "UserConsent", "Player2"})
                session.world().settings().setInt(key, 1);
        ASSERT_FALSE(session.enter(""));
        AutoplayBot bot(session.world(), {}, [](const std::string&) {});
        ScreenWatch watch(session.world());
        playWatched(session, bot, watch, [&] { return bot.finished(); });
        EXPECT_TRUE(watch.sound()) << watch.report();
        // The menus' questions and notices, the shop's and the level's pop-ups were each looked at.
        for (const char* popUp :
             {"MainMenu/MenuCanvas/ResetQuestion", "BuyCanvas", "Popups/PausePanel", "Popups/FailedPanel"})
            EXPECT_TRUE(watch.opened(popUp)) << popUp;
        if (!whaleOwned) {
            EXPECT_TRUE(watch.opened("ConsentCanvas/ConsentPopUp"));
        }
    }
}

TEST(Screens, EachStoryLevelHasNoOverlappingButtonsOrButtonsOutsideTheirPanel) {
    for (const int level : {LevelProgress::firstStoryIndex, LevelProgress::firstStoryIndex + 1,
                            LevelProgress::firstStoryIndex + 2}) {
        SCOPED_TRACE(level);
        GameSession session(app_test::bundledLibrary(), fw::SettingsStore::inMemory(), kScreensFps);
        session.world().settings().setInt("Level", level);
        ASSERT_FALSE(session.enter("StoryScene"));
        AutoplayBot bot(session.world(), {}, [](const std::string&) {});
        ScreenWatch watch(session.world());
        playWatched(session, bot, watch, successShown);
        EXPECT_TRUE(watch.sound()) << watch.report();
    }
}

// Every scene of the build as it opens, the ones play does not pass through included (the ad tests).
TEST(Screens, EveryBuildSceneOpensWithoutOverlappingButtonsOrButtonsOutsideTheirPanel) {
    for (const fw::BuildList::Entry& entry : app_test::bundledLibrary().buildList()) {
        SCOPED_TRACE(entry.name);
        GameSession session(app_test::bundledLibrary(), fw::SettingsStore::inMemory(), kScreensFps);
        if (entry.name == "StoryScene")
            session.world().settings().setInt("Level", LevelProgress::firstStoryIndex);
        ASSERT_FALSE(session.enter(entry.name));
        ScreenWatch watch(session.world());
        while (session.runTime() < 2.0) {
            session.step();
            watch.everyFrame();
        }
        EXPECT_TRUE(watch.sound()) << watch.report();
    }
}

// The logo and loading bar open the run; coming back to the main menu later shows the menu at once.
TEST(Screens, TheSplashPlaysOnceARun) {
    GameSession session(app_test::bundledLibrary(), fw::SettingsStore::inMemory(), kScreensFps);
    for (const char* seen : {"PrivacyPolicy", "Tutorial"}) session.world().settings().setInt(seen, 1);
    ASSERT_FALSE(session.enter(""));
    const auto menuShown = [&] {
        const fw::GameObject* menu = session.world().findPath("MainMenu/MenuCanvas");
        const fw::GameObject* logo = session.world().findPath("SplashCanvas/Splash");
        return menu && menu->activeInHierarchy() && !(logo && logo->activeInHierarchy());
    };
    while (!menuShown() && session.runTime() < 30.0) session.step();
    EXPECT_GT(session.runTime(), 12.0) << "the first visit shows the 8 s logo and the 4 s bar";

    for (int visit = 0; visit < 2; ++visit) {
        session.world().scenes().LoadScene("BeastSelection");
        session.step();
        session.world().scenes().LoadScene("MainMenu");
        session.step();
        session.step();
        EXPECT_TRUE(menuShown()) << "visit " << visit + 2;
    }
}

// Every text the shown failure pop-up holds.
std::string failureTexts(const fw::World& world) {
    std::string texts;
    fw::ScreenLayout::forEachElement(world, [&](const fw::ScreenElement& element) {
        const std::string path = element.object->path();
        const bool onFailure =
            path.rfind("Popups/FailedPanel", 0) == 0 || path.rfind("Popups/SkipPanel", 0) == 0;
        if (element.text && onFailure) texts += element.text->text() + "\n";
    });
    return texts;
}

// A lost race's pop-up says why it was lost, and nothing on it names another cause.
TEST(Screens, TheFailurePopUpNamesOnlyTheCauseOfTheLoss) {
    struct Cause {
        const char* reason;
        std::vector<std::string> words;  // what a text naming this cause says
    };
    const Cause rival{FinishLine::kLossReason, {"faster", "rival", "crossed"}};
    const Cause collisions{TapPlayerController::kLossReason, {"collision", "hit"}};
    struct Case {
        const Cause& cause;
        const Cause& other;
        AutoplayBot::Settings bot;
    };
    const Case cases[] = {{rival, collisions, {.tapInterval = 2.0}}, {collisions, rival, {.swipes = false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause.reason);
        GameSession session(app_test::bundledLibrary(), fw::SettingsStore::inMemory(), kScreensFps);
        ASSERT_FALSE(session.enter("MainScene"));
        AutoplayBot bot(session.world(), c.bot, [](const std::string&) {});
        while (failureTexts(session.world()).empty() && session.runTime() < kScreensPatience) {
            bot.beforeFrame(session.runTime());
            session.step();
        }
        const std::string texts = failureTexts(session.world());
        EXPECT_NE(texts.find(c.cause.reason), std::string::npos) << texts;
        std::string lower = texts;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        for (const std::string& word : c.other.words)
            EXPECT_EQ(lower.find(word), std::string::npos) << "\"" << word << "\" beside: " << texts;
    }
}

}  // namespace
