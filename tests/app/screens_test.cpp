#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app_fixture.h"
#include "autoplay_bot.h"
#include "game_session.h"
#include "game_types.h"
#include "frontend/buy_question.h"
#include "frontend/gameplay.h"
#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_progress.h"
#include "levelflow/pointer.h"
#include "platform/camera/chase_camera.h"
#include "platform/audio/audio_system.h"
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

// What a player can tell of the game, sound aside: what is on screen and what its labels say, what
// is stored, the links opened, the scene, and whether the game is quitting.
std::string noticeable(fw::World& world) {
    std::string seen;
    fw::ScreenLayout::forEachElement(world, [&](const fw::ScreenElement& element) {
        seen += element.object->path() + (element.text ? " \"" + element.text->text() + "\"" : "") + "\n";
    });
    for (const auto& [key, value] : world.settings().entries()) seen += key + " = " + std::to_string(value) + "\n";
    seen += std::to_string(world.application().openedUrls().size()) + " links opened, scene " +
            world.scenes().activeSceneName() + " loaded " + std::to_string(world.scenes().loadsCompleted()) +
            " times" + (world.application().quitRequested() ? ", quitting" : "");
    return seen;
}

void stepFor(GameSession& session, double seconds) {
    const double until = session.runTime() + seconds;
    while (session.runTime() < until) session.step();
}

// The first screens as a player meets them: what is stored before, and how long the game runs then.
struct MenuStart {
    const char* name;
    std::vector<const char*> seen;  // settings already at 1
    double seconds;
};

const MenuStart kMenuStarts[] = {
    {"a fresh install's first screen", {}, 0.5},
    {"the privacy policy", {"UserConsent"}, 0.5},
    {"the tutorial", {"PrivacyPolicy", "UserConsent"}, 13.0},
    {"the main menu", {"PrivacyPolicy", "Tutorial", "UserConsent"}, 13.0},
};

std::unique_ptr<GameSession> menuSession(const MenuStart& start) {
    auto session = std::make_unique<GameSession>(app_test::bundledLibrary(), fw::SettingsStore::inMemory(), kScreensFps);
    for (const char* key : start.seen) session->world().settings().setInt(key, 1);
    EXPECT_FALSE(session->enter(""));
    stepFor(*session, start.seconds);
    return session;
}

std::size_t effectsPlayed(fw::World& world) {
    const auto& played = world.audio().played();
    return static_cast<std::size_t>(
        std::count_if(played.begin(), played.end(), [](const auto& sound) { return sound.oneShot; }));
}

std::vector<std::string> reachableButtons(const fw::World& world) {
    std::vector<std::string> paths;
    fw::ScreenLayout::forEachElement(world, [&](const fw::ScreenElement& element) {
        if (element.button && element.button->pressable() && fw::ScreenLayout::pressedAtItsMiddle(*element.button))
            paths.push_back(element.object->path());
    });
    return paths;
}

// A button that only clicks is a press that does nothing for the player, and one that does not click
// is a press the player does not hear.
TEST(Screens, EveryButtonOfTheFirstScreensAndTheMainMenuIsHeardAndDoesSomethingAPlayerNotices) {
    for (const MenuStart& start : kMenuStarts) {
        SCOPED_TRACE(start.name);
        const std::vector<std::string> buttons = reachableButtons(menuSession(start)->world());
        ASSERT_GE(buttons.size(), 1u);
        for (const std::string& path : buttons) {
            SCOPED_TRACE(path);
            const std::unique_ptr<GameSession> session = menuSession(start);
            fw::World& world = session->world();
            const std::string before = noticeable(world);
            const std::size_t heard = effectsPlayed(world);
            ASSERT_TRUE(world.findPath(path)->getComponent<fw::Button>()->press());
            EXPECT_GT(effectsPlayed(world), heard) << "the press makes no sound";
            stepFor(*session, 1.0);
            EXPECT_NE(noticeable(world), before) << "nothing a player notices changed";
        }
    }
}

// With every HUD button and panel of a story level shown, the guide dot, sent all round the screen's
// edge, never covers one of them.
TEST(Screens, TheStoryGuideDotCoversNoButtonOrPanelOfTheHud) {
    GameSession session(app_test::bundledLibrary(), fw::SettingsStore::inMemory(), kScreensFps);
    session.world().settings().setInt("Level", LevelProgress::firstStoryIndex);
    ASSERT_FALSE(session.enter("StoryScene"));
    session.step();
    fw::World& world = session.world();
    fw::GameObject* camera = world.findPath("PlayerCamera");
    fw::GameObject* arrow = world.findPath("Walker/Arrow");
    const fw::GameObject* dot = world.findPath("HUD/GuideMarker/Dot");
    ASSERT_TRUE(camera && arrow && dot);
    camera->getComponent<fw::ChaseCamera>()->setEnabled(false);
    for (const char* widget : {"HUD/InfoButton", "HUD/PauseButton", "HUD/TimePanel", "HUD/PickButton",
                               "HUD/TalkButton", "HUD/EnterButton", "HUD/TalkPanel", "HUD/NoticePanel"})
        world.findPath(widget)->SetActive(true);
    arrow->SetActive(true);
    fw::GameObject& place = world.createObject("Place");
    arrow->getComponent<Pointer>()->point = place;
    for (int degrees = 0; degrees < 360; degrees += 5) {
        SCOPED_TRACE(degrees);
        const float angle = glm::radians(static_cast<float>(degrees));
        const fw::Transform& view = camera->transform;
        place.transform.setPosition(view.position() + view.forward() +
                                    50.0f * (std::cos(angle) * view.right() + std::sin(angle) * view.up()));
        session.step();
        ASSERT_TRUE(dot->activeInHierarchy());
        const glm::vec4 spot = dot->getComponent<fw::Image>()->screenRect;
        fw::ScreenLayout::forEachElement(world, [&](const fw::ScreenElement& element) {
            const std::string path = element.object->path();
            const glm::vec4 r = element.rect;
            const bool fullScreen = r.z >= fw::ScreenLayout::kReferenceSize.x;
            if (!path.starts_with("HUD/") || element.object == dot || fullScreen) return;
            const bool covered = spot.x < r.x + r.z && r.x < spot.x + spot.z && spot.y < r.y + r.w &&
                                 r.y < spot.y + spot.w;
            EXPECT_FALSE(covered) << "the dot at " << spot.x << ", " << spot.y << " covers " << path;
        });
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

// Each row of the main menu's buttons (its buttons side by side at one height) sits in the middle of
// the screen, as the menu's title does.
TEST(Screens, TheMainMenusRowsOfButtonsAreCentredOnTheScreen) {
    GameSession session(app_test::bundledLibrary(), fw::SettingsStore::inMemory(), kScreensFps);
    for (const char* seen : {"PrivacyPolicy", "Tutorial", "UserConsent"}) session.world().settings().setInt(seen, 1);
    ASSERT_FALSE(session.enter(""));
    const auto menuShown = [&] {
        const fw::GameObject* logo = session.world().findPath("SplashCanvas/Splash");
        return session.world().findPath("MainMenu/MenuCanvas")->activeInHierarchy() &&
               !(logo && logo->activeInHierarchy());
    };
    while (!menuShown() && session.runTime() < 30.0) session.step();
    ASSERT_TRUE(menuShown());

    std::map<float, std::vector<const fw::ScreenElement*>> rows;  // by the bottom of the buttons
    std::vector<fw::ScreenElement> buttons;
    fw::ScreenLayout::forEachElement(session.world(), [&](const fw::ScreenElement& element) {
        if (element.button && element.object->path().rfind("MainMenu/MenuCanvas/", 0) == 0) buttons.push_back(element);
    });
    for (const fw::ScreenElement& button : buttons) rows[button.rect.y].push_back(&button);
    int rowsSeen = 0;
    for (const auto& [bottom, row] : rows) {
        if (row.size() < 2) continue;  // a lone corner button (exit, reset) is no row
        ++rowsSeen;
        float left = row.front()->rect.x, right = left;
        std::string names;
        for (const fw::ScreenElement* button : row) {
            left = std::min(left, button->rect.x);
            right = std::max(right, button->rect.x + button->rect.z);
            names += " " + button->object->name;
        }
        EXPECT_NEAR((left + right) / 2.0f, fw::ScreenLayout::kReferenceSize.x / 2.0f, 1.0f) << "row of" << names;
    }
    EXPECT_GE(rowsSeen, 3) << "play and story, rate and more, the volume buttons";
}

// The shop's purchase question names the item and its price, and keeps to one line of its box for
// every beast and costume the shop sells.
TEST(Screens, EveryPurchaseQuestionFitsOnOneLineOfItsBox) {
    GameSession session(app_test::bundledLibrary(), fw::SettingsStore::inMemory(), kScreensFps);
    ASSERT_FALSE(session.enter("BeastSelection"));
    session.step();
    const gameplay* shop = session.world().findPath("Shop")->getComponent<gameplay>();
    const fw::Text* label = session.world().findPath("BuyCanvas/Question")->getComponent<fw::Text>();
    ASSERT_TRUE(shop && label);
    fw::LabelFit labels(app_test::bundledLibrary().directory());
    ASSERT_FALSE(labels.fontMissing());
    for (int kind = 0; kind < BeastCatalogue::kBeastCount; ++kind) {
        for (int costume = kind == BeastCatalogue::kShark ? 1 : 0; costume < BeastCatalogue::kCostumeCount; ++costume) {
            const std::string question = BuyQuestion::question(*shop, kind, costume);
            EXPECT_NE(question.find(shop->catalogue().priceText(kind, costume)), std::string::npos) << question;
            EXPECT_TRUE(labels.fitsOnOneLine(question, label->fontSize, label->screenRect.z)) << question;
        }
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
