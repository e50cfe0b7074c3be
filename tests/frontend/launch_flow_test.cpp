/*
 * Runs the screens between app start and a loaded level inside a simulated World and checks what
 * they show, store and request. The fixtures create objects in a construct block, wire them to the
 * component under test and keep raw pointers for the tests to read. Frames then advance through
 * step or run, so durations are checked as frame counts or as simulated seconds. PrivacyScene and
 * MenuScene take the first step in their constructors, while SplashScene leaves it to the test,
 * which can still change state before it. Settings belong to the World, so a new fixture starts
 * with an empty store unless it is seeded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/allads.h"
#include "frontend/ids.h"
#include "frontend/loadingscene.h"
#include "frontend/mainmenu.h"
#include "frontend/privacy_policy.h"
#include "frontend/tutorials.h"
#include "frontend/video_logo.h"
#include "frontend/volume_controls.h"
#include "platform/ads/mediation_layer.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

using namespace fw;

namespace launch_test {

// Sixty steps make one second of game time at time scale 1; a tolerance of 1.5 frames is therefore
// 25 ms.
constexpr float kFrame = 1.0f / 60.0f;

// Holds the policy panel and the two loading objects it hands over to. The constructor finishes
// the first step, so a test sees the decision already taken.
struct PrivacyScene {
    World world;
    PrivacyPolicy* privacy = nullptr;
    GameObject* loading = nullptr;
    GameObject* loadingCanvas = nullptr;

    // An empty optional leaves the key absent, which is the first-launch state. The value has to
    // be in the store before the step below, in which the component chooses between the panel and
    // the loading objects.
    explicit PrivacyScene(std::optional<int> stored) {
        if (stored) world.settings().setInt("PrivacyPolicy", *stored);
        world.construct([&] {
            loading = &world.createObject("Loading");
            loadingCanvas = &world.createObject("LoadingCanvas");
            // Both start hidden, so loadingShown() can turn true only after something has
            // activated them.
            loading->SetActive(false);
            loadingCanvas->SetActive(false);
            privacy = &world.createObject("PrivacyPanel").addComponent<PrivacyPolicy>();
            privacy->loadingobj = loading;
            privacy->LoadingCanvas = loadingCanvas;
        });
        world.step(kFrame);
    }
    bool panelShown() const { return privacy->gameObject().activeSelf(); }
    // True only when both objects are active. Its negation would also hold with just one of them
    // hidden, so the tests look at the loading object directly when they expect nothing to be
    // shown.
    bool loadingShown() const { return loading->activeSelf() && loadingCanvas->activeSelf(); }
};

// Wires a logo to a menu, two ordinary canvases, the loading canvas and its bar. No step is taken
// here: the first frame belongs to the test, which may set the static showlogo flag before it.
struct SplashScene {
    World world;
    VideoLogo* logo = nullptr;
    GameObject* menu = nullptr;
    std::vector<Canvas*> canvases;
    Canvas* loadingCanvas = nullptr;
    Image* bar = nullptr;

    SplashScene() {
        world.construct([&] {
            menu = &world.createObject("MainMenu");
            for (const char* name : {"MenuCanvas", "SettingsCanvas"})
                canvases.push_back(&world.createObject(name).addComponent<Canvas>());
            loadingCanvas = &world.createObject("LoadingCanvas").addComponent<Canvas>();
            loadingCanvas->gameObject().SetActive(false);
            bar = &world.createObject("Loader").addComponent<Image>();
            // The fill count in the test assumes an empty bar at the start.
            bar->fillAmount = 0.0f;
            logo = &world.createObject("Logo").addComponent<VideoLogo>();
            logo->mainmenu = menu;
            for (Canvas* canvas : canvases) logo->canvases.push_back(canvas);
            logo->loadingCanvas = loadingCanvas;
            logo->loader = bar;
        });
    }
    bool canvasesShown() const {
        return canvases[0]->gameObject().activeSelf() && canvases[1]->gameObject().activeSelf();
    }
    // Steps frames until the condition holds; the number of frames it took.
    int framesUntil(const std::function<bool()>& condition, int limit = 2000) {
        // The step comes before the check, so the smallest result is 1, even when the condition
        // already held on entry. The default limit of 2000 frames is about 33 seconds of game
        // time.
        for (int frames = 1; frames <= limit; ++frames) {
            world.step(kFrame);
            if (condition()) return frames;
        }
        // A timeout gives -1, which no expected duration matches, so the caller's comparison fails
        // rather than the loop running on.
        return -1;
    }
};

// Builds the main menu with its exit dialog and reset panels, and takes the first step. The menu
// keeps the address of the click member, so the fixture must stay where it was built.
struct MenuScene {
    World world;
    mainmenu* menu = nullptr;
    Canvas* exitScreen = nullptr;
    Animator* exitAnimation = nullptr;
    GameObject* resetPanel = nullptr;
    GameObject* resetQuestion = nullptr;
    // clicks() counts by this clip's name, so the two strings have to agree.
    AudioClip click{"click", 0.1f, ""};

    MenuScene() {
        // Registering the scenes gives a load by name something to activate. No scene is active
        // before that, which the tests see as an empty active scene name.
        world.scenes().add("MainMenu", 0, {});
        world.scenes().add("Selection", 2, {});
        world.time().setTimeScale(0.0f);  // left paused by the scene before
        world.construct([&] {
            world.createObject("Allads").addComponent<Allads>();
            exitScreen = &world.createObject("ExitScreen").addComponent<Canvas>();
            exitAnimation = &world.createObject("Dialog", &exitScreen->gameObject()).addComponent<Animator>();
            resetPanel = &world.createObject("ResetPanel");
            // Both reset objects start hidden, so the reset test can tell the question from the
            // panel that follows the deletion.
            resetPanel->SetActive(false);
            resetQuestion = &world.createObject("ResetQuestion");
            resetQuestion->SetActive(false);
            GameObject& root = world.createObject("Menu");
            root.addComponent<AudioSource>();
            menu = &root.addComponent<mainmenu>();
            menu->exitscreen = exitScreen;
            menu->click = &click;
            menu->resetPanel = resetPanel;
            menu->resetscreen = resetQuestion;
        });
        world.step(kFrame);
    }
    // The audio count is unsigned; the cast lets the tests compare it with plain int literals
    // without a signedness warning.
    int clicks() { return static_cast<int>(world.audio().count("click")); }
    int vendorRequests() { return world.ads().count(AdRequestKind::Interstitial, AdNetwork::Vendor); }
};

}  // namespace launch_test

using namespace launch_test;

// Uses two separate worlds: one with no key, where accepting stores 1 and swaps the panel for the
// loading objects, and one seeded with that same 1, which goes straight to loading.
TEST(PrivacyPolicy, AsksOnFirstLaunchOnly) {
    PrivacyScene first(std::nullopt);
    EXPECT_TRUE(first.panelShown());
    EXPECT_FALSE(first.loading->activeSelf());
    first.privacy->AcceptPolicy();
    EXPECT_EQ(first.world.settings().getInt("PrivacyPolicy"), 1);
    EXPECT_FALSE(first.panelShown());
    EXPECT_TRUE(first.loadingShown());

    PrivacyScene later(1);
    EXPECT_FALSE(later.panelShown());
    EXPECT_TRUE(later.loadingShown());
}

// Leaving the key absent matters more than the quit itself: a launch without the key asks again,
// so a refusal is not remembered as an answer.
TEST(PrivacyPolicy, DeclineQuitsAndStoresNothing) {
    PrivacyScene scene(std::nullopt);
    scene.privacy->Exit();
    EXPECT_TRUE(scene.world.application().quitRequested());
    EXPECT_FALSE(scene.world.settings().hasKey("PrivacyPolicy"));
    EXPECT_TRUE(scene.panelShown());
    EXPECT_FALSE(scene.loading->activeSelf());
}

// Follows the splash through its two phases. The logo runs for 8 seconds, or 480 frames, then menu
// and loading canvas appear; 4 seconds, or 240 frames, later the loading canvas goes and the
// ordinary canvases return.
TEST(VideoLogo, ShowsTheLogoEightSecondsThenTheBarFourSecondsInGameTime) {
    SplashScene scene;
    scene.world.step(kFrame);
    EXPECT_FALSE(scene.menu->activeSelf());
    EXPECT_FALSE(scene.canvasesShown());
    scene.world.time().setTimeScale(0.0f);
    scene.world.run(3.0f);  // a paused game holds the splash
    scene.world.time().setTimeScale(1.0f);

    // Counting starts after the paused stretch. Had those 3 seconds counted, the result would be
    // near 5 seconds instead of 8.
    const int logoFrames = scene.framesUntil([&] { return scene.menu->activeSelf(); });
    EXPECT_NEAR(logoFrames * kFrame, 8.0f, 1.5f * kFrame);
    EXPECT_TRUE(scene.loadingCanvas->gameObject().activeSelf());
    EXPECT_FALSE(scene.canvasesShown());
    EXPECT_TRUE(scene.logo->isLoading);

    // 0.03 per frame, not per second: full on the 34th frame.
    const int fillFrames = scene.framesUntil([&] { return scene.bar->fillAmount >= 1.0f; });
    // After 33 frames the fill is 33 * 0.03 = 0.99, still short of full; the 34th brings it to
    // 1.02.
    EXPECT_EQ(fillFrames, 34);

    // This count goes on from the frame where the bar filled, so only the sum of both counts gives
    // the length of the loading phase: about 34 + 206 = 240 frames.
    const int barFrames = scene.framesUntil([&] { return !scene.loadingCanvas->gameObject().activeSelf(); });
    EXPECT_NEAR((fillFrames + barFrames) * kFrame, 4.0f, 1.5f * kFrame);
    EXPECT_GE(scene.bar->fillAmount, 1.0f);
    EXPECT_FALSE(scene.logo->isLoading);
    EXPECT_TRUE(scene.canvasesShown());
    EXPECT_TRUE(scene.menu->activeSelf());
    EXPECT_FALSE(scene.logo->gameObject().activeSelf());
}

// With showlogo false the first frame already ends the splash. The menu is hidden by hand
// beforehand because the fixture creates it active, and the check would otherwise pass without the
// logo doing anything.
TEST(VideoLogo, WithoutTheLogoTheMenuShowsAtOnce) {
    SplashScene scene;
    VideoLogo::showlogo = false;
    scene.menu->SetActive(false);
    scene.world.step(kFrame);
    EXPECT_TRUE(scene.menu->activeSelf());
    EXPECT_FALSE(scene.logo->gameObject().activeSelf());
}

// The key is read as held, not as newly pressed: three held frames give three interstitial
// requests, three clicks and three plays of the exit state.
TEST(MainMenu, HeldBackKeyOpensTheExitConfirmationEveryFrame) {
    MenuScene scene;
    // The fixture left the time scale at 0, so a value of 1 shows that the menu restored it on its
    // first frame.
    EXPECT_FLOAT_EQ(scene.world.time().timeScale(), 1.0f);
    EXPECT_EQ(scene.world.application().orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_FALSE(scene.exitScreen->enabled());

    scene.world.input().pressKey(KeyCode::Escape);
    for (int frame = 0; frame < 3; ++frame) {
        scene.world.step(kFrame);
        scene.world.ads().closeShownAd();  // the menu stands still while its interstitial is up
    }
    scene.world.input().releaseKey(KeyCode::Escape);
    // One frame after the release, so the counts below also show that the menu stops reacting once
    // the key is up.
    scene.world.step(kFrame);
    EXPECT_EQ(scene.vendorRequests(), 3);
    EXPECT_EQ(scene.clicks(), 3);
    EXPECT_FLOAT_EQ(scene.world.audio().played().back().volume, 0.7f);
    // playedStates keeps the history, so repeated plays of the same state can be counted; the
    // current state name would show just the last one.
    EXPECT_EQ(std::count(scene.exitAnimation->playedStates().begin(),
                         scene.exitAnimation->playedStates().end(), "exit"),
              3);
    EXPECT_TRUE(scene.exitScreen->enabled());
}

// The first-run tutorial is drawn over the menu: the back key turns its pages back instead of opening
// the exit confirmation unseen beneath it, and is the menu's again once the tutorial has closed.
TEST(MainMenu, BackKeyOverTheTutorialTurnsBackItsPagesAndOpensNoHiddenConfirmation) {
    MenuScene scene;
    World& world = scene.world;
    Tutorials* tutorials = nullptr;
    GameObject* panel = nullptr;
    std::vector<GameObject*> pages;
    // Adds the tutorial to a world that has already run its first frame. The Tutorials component
    // sits on the very object it is given as Tutorial, and the step after this block opens page 0.
    world.construct([&] {
        GameObject& tutorial = world.createObject("Tutorial", &scene.menu->gameObject());
        Image& pictures = world.createObject("Pages", &tutorial).addComponent<Image>();
        panel = &pictures.gameObject();
        for (const char* name : {"Page0", "Page1", "Page2"}) {
            pages.push_back(&world.createObject(name, panel));
            pages.back()->SetActive(false);
        }
        tutorials = &tutorial.addComponent<Tutorials>();
        tutorials->Tutorial = &tutorial;
        tutorials->tutorialPanel = &pictures;
    });
    world.step(kFrame);
    // Gives the index of the first active page, or -1 when none is active.
    const auto pageOnShow = [&] {
        const auto shown = std::find_if(pages.begin(), pages.end(), [](GameObject* page) { return page->activeSelf(); });
        return shown == pages.end() ? -1 : static_cast<int>(shown - pages.begin());
    };
    // Presses, runs the given frames, releases and runs one more, so that the release is seen
    // before the next press. holdBack(3) thus takes four steps. Frames still run while the time
    // scale is 0.
    const auto holdBack = [&](int frames) {
        world.input().pressKey(KeyCode::Escape);
        for (int frame = 0; frame < frames; ++frame) world.step(kFrame);
        world.input().releaseKey(KeyCode::Escape);
        world.step(kFrame);
    };
    // Two presses go from page 0 to page 2, the starting point for all the page numbers below,
    // hence the ASSERT.
    tutorials->tutorialOk();
    tutorials->tutorialOk();
    ASSERT_EQ(pageOnShow(), 2);

    holdBack(3);  // one page per press, however long it is held
    EXPECT_EQ(pageOnShow(), 1);
    holdBack(1);
    EXPECT_EQ(pageOnShow(), 0);
    holdBack(1);  // nothing before the first page
    EXPECT_EQ(pageOnShow(), 0);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FALSE(scene.exitScreen->enabled());
    EXPECT_EQ(scene.vendorRequests(), 0);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f) << "the game stays paused under the tutorial";

    // Back at page 0, the first two presses show pages 1 and 2 and the third closes the panel.
    for (int press = 0; press < 3; ++press) tutorials->tutorialOk();
    ASSERT_FALSE(panel->activeInHierarchy());
    // A single held frame, so exactly one request is expected; the extra frame after the release
    // must not add another.
    holdBack(1);
    EXPECT_TRUE(scene.exitScreen->enabled());
    EXPECT_EQ(scene.vendorRequests(), 1);
}

// No starts the closing animation at once but leaves the canvas enabled for one second of game
// time.
TEST(MainMenu, NoClosesTheConfirmationOneSecondOfGameTimeLater) {
    MenuScene scene;
    scene.menu->Exiitscreen();
    // Opening the confirmation also put up an interstitial, and the menu stands still until that
    // is closed.
    scene.world.ads().closeShownAd();
    scene.menu->noexit();
    EXPECT_EQ(scene.exitAnimation->currentStateName(), "No");
    scene.world.time().setTimeScale(0.0f);
    scene.world.run(2.0f);
    EXPECT_TRUE(scene.exitScreen->enabled()) << "the wait is in game time";
    scene.world.time().setTimeScale(1.0f);
    // Stops about 0.967 s into the wait, just short of its end; the two frames run next complete
    // the full second.
    scene.world.run(1.0f - 2 * kFrame);
    EXPECT_TRUE(scene.exitScreen->enabled());
    scene.world.run(2 * kFrame);
    EXPECT_FALSE(scene.exitScreen->enabled());
    EXPECT_FALSE(scene.world.application().quitRequested());
}

// Presses each button by its operation name in a fresh scene. A null url expects no link opened,
// and an empty scene name expects no load.
TEST(MainMenu, ButtonsClickThenOpenLinksLoadOrQuit) {
    struct Case {
        const char* operation;
        const char* url;
        const char* scene;
        bool quits;
    };
    // Kept in a variable of its own because the table stores its c_str() pointer, which is valid
    // only while this string lives unchanged.
    const std::string storePage = std::string("market://details?id=") + ids::PACKAGE_NAME;
    const std::vector<Case> cases = {{"Rateus", storePage.c_str(), "", false},
                                     {"more", ids::MORE_APPS_URL, "", false},
                                     {"PlayLevel", nullptr, "Selection", false},
                                     {"Exit", nullptr, "", true},
                                     {"fb", nullptr, "", false},
                                     {"twitter", nullptr, "", false},
                                     {"yt", nullptr, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        MenuScene scene;
        // The call returns something that tests false on success. ASSERT stops the test if the
        // name is not found, as the checks below would mean nothing then.
        ASSERT_FALSE(TypeInfo::of<mainmenu>().call(*scene.menu, c.operation, {}));
        scene.world.step(kFrame);
        EXPECT_EQ(scene.clicks(), 1);
        const auto& urls = scene.world.application().openedUrls();
        // Comparing the whole list also catches a second link opened by the same press.
        EXPECT_EQ(urls, c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(scene.world.scenes().activeSceneName(), c.scene);
        EXPECT_EQ(scene.world.application().quitRequested(), c.quits);
    }
}

// Walks through both answers to the reset question. No must leave store and volumes as they are;
// Yes must empty the store and also bring the live volume and its label back to full.
TEST(MainMenu, ResetAsksFirstNoKeepsEverythingYesDeletesEveryKey) {
    MenuScene scene;
    const std::vector<const char*> keys = {"TotalScore", "Player2",     "Whale3",
                                           "Level",      "SavedQuest",  "PrivacyPolicy",
                                           "Tutorial",   "UserConsent", "CcpaConsent"};
    for (const char* key : keys) scene.world.settings().setInt(key, 1);
    VolumeControls& volumes = scene.menu->gameObject().addComponent<VolumeControls>();
    volumes.musicLabel = &scene.world.createObject("MusicLabel").addComponent<Text>();
    for (int press = 0; press < 5; ++press) volumes.MusicDown();
    // The label must really be away from its default, or the later check for 100% would prove
    // nothing.
    ASSERT_EQ(volumes.musicLabel->text(), "Music 0%");
    // Counted after the volume presses, so whatever they stored is part of the number that must
    // stay the same.
    const std::size_t stored = scene.world.settings().entries().size();

    scene.menu->Resetscreen();
    EXPECT_TRUE(scene.resetQuestion->activeSelf());
    EXPECT_EQ(scene.world.settings().entries().size(), stored) << "the first tap only asks";
    scene.menu->noreset();
    EXPECT_FALSE(scene.resetQuestion->activeSelf());
    EXPECT_FALSE(scene.resetPanel->activeSelf());
    EXPECT_EQ(scene.world.settings().getInt("TotalScore"), 1);
    EXPECT_EQ(volumes.musicLabel->text(), "Music 0%") << "No keeps the volumes too";

    scene.menu->Resetscreen();
    scene.menu->ResetData();
    // The store stays empty although the volumes were just set back to full, so resetting them
    // must not write a key again.
    EXPECT_TRUE(scene.world.settings().entries().empty());
    EXPECT_FALSE(scene.resetQuestion->activeSelf());
    EXPECT_FLOAT_EQ(scene.world.audio().musicVolume(), 1.0f) << "the volumes are reset with the rest";
    EXPECT_EQ(volumes.musicLabel->text(), "Music 100%");
    // Reading a key that is no longer stored gives 0.
    EXPECT_EQ(scene.world.settings().getInt("TotalScore"), 0);
    EXPECT_TRUE(scene.resetPanel->activeSelf());
    scene.menu->ClosePanel();
    EXPECT_FALSE(scene.resetPanel->activeSelf());
    // One click for each of the five menu calls: Resetscreen, noreset, Resetscreen, ResetData and
    // ClosePanel.
    EXPECT_EQ(scene.clicks(), 5);
}

// Goes through three pages with three presses, then starts a second component in the same world to
// check that the stored key keeps the tutorial closed.
TEST(Tutorials, OpensOnTheFirstPageEveryPressTurnsOneThenTheGameResumesAndNeverAgain) {
    World world;
    Tutorials* tutorials = nullptr;
    GameObject* tutorial = nullptr;
    Image* panel = nullptr;
    std::vector<GameObject*> pages;
    world.construct([&] {
        tutorial = &world.createObject("Tutorial");
        tutorial->SetActive(false);
        panel = &world.createObject("Panel", tutorial).addComponent<Image>();
        for (const char* name : {"Page0", "Page1", "Page2"}) {
            pages.push_back(&world.createObject(name, &panel->gameObject()));
            pages.back()->SetActive(false);
        }
        // Here the component lives outside the object it opens, which starts inactive.
        tutorials = &world.createObject("Tutorials").addComponent<Tutorials>();
        tutorials->Tutorial = tutorial;
        tutorials->tutorialPanel = panel;
    });
    world.step(kFrame);
    EXPECT_TRUE(tutorial->activeSelf());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);
    // Opening alone does not store the key, so a player who quits on the first page gets the
    // tutorial again.
    EXPECT_FALSE(world.settings().hasKey("Tutorial"));

    // Every press changes what is shown: the page on screen is always the one after the last press.
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        // Checks every page, so a page left on beneath the next one is caught too.
        for (int page = 0; page < 3; ++page) EXPECT_EQ(pages[page]->activeSelf(), page == press);
        EXPECT_TRUE(panel->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);
        tutorials->tutorialOk();
    }
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_TRUE(world.settings().hasKey("Tutorial"));

    // The next start of the scene finds the key.
    tutorial->SetActive(false);
    // Shares the world, and so the settings, with the first component. The tutorial was hidden
    // just above, so it would be active again only if this one opened it.
    Tutorials& again = world.createObject("TutorialsAgain").addComponent<Tutorials>();
    again.Tutorial = tutorial;
    world.step(kFrame);
    EXPECT_FALSE(tutorial->activeSelf());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
}

// Samples the bar after each frame of the load. Progress of 0.3 and 0.6 is drawn as it is, while
// 0.9 is drawn as 1.
TEST(LoadingScreen, BarJumpsToFullPastEightyPercentWhileTheLevelSceneLoads) {
    World world;
    world.scenes().add("MainScene", 1, {});
    GameObject* screen = nullptr;
    Image* bar = nullptr;
    world.construct([&] {
        GameObject& root = world.createObject("Loading");
        // The screen and its bar hang beneath the root, so keeping the root across the scene
        // change also keeps the two pointers valid.
        screen = &world.createObject("Screen", &root);
        bar = &world.createObject("Filler", screen).addComponent<Image>();
        loadingscene& loading = root.addComponent<loadingscene>();
        loading.loadobj = *screen;
        loading.loadingBarFiller = bar->gameObject();
        world.dontDestroyOnLoad(root);  // kept so that its end can be seen
    });
    // The engine's load climbs 0.3 a frame to 0.9, then the scene is activated at the frame's end.
    std::vector<float> fills;
    for (int frame = 0; frame < 4; ++frame) {
        world.step(kFrame);
        fills.push_back(bar->fillAmount);
    }
    EXPECT_EQ(world.scenes().activeSceneName(), "MainScene");
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_FLOAT_EQ(fills[0], 0.0f);
    EXPECT_NEAR(fills[1], 0.3f, 1e-5f);
    EXPECT_NEAR(fills[2], 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(fills[3], 1.0f) << "0.9 is drawn full";
    EXPECT_TRUE(screen->activeSelf());
    // The screen is still up on the frame that activates the level and goes on the next one, hence
    // this extra step.
    world.step(kFrame);
    EXPECT_FALSE(screen->activeSelf());
}
