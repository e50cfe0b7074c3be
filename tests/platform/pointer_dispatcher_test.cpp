/*
 * Feeds scripted mouse and touch input to a small world of canvases and buttons and checks which
 * buttons hear a press. CountingScreen builds the scene and steps the world: input is handed to
 * the world first and acted on in the frame that follows. The buttons it makes add to one map
 * keyed by name, so a test can compare the whole map and thereby also show that the other buttons
 * stayed silent. The last test lays full-screen ads over such a screen and follows taps through to
 * the game once the ads are gone.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <optional>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/mediation_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_layout.h"
#include "platform/world/world.h"

using namespace fw;

namespace {

constexpr float kPointerFrame = 1.0f / 60.0f;

// Canvases of buttons that count their presses by name.
struct CountingScreen {
    World world;
    // An entry appears with a button's first press. Reading a missing name with [] also inserts
    // it, with 0, so compare the whole map before reading single names that way.
    std::map<std::string, int> presses;

    Canvas& canvas(const std::string& name, int sortingOrder) {
        Canvas& canvas = world.createObject(name).addComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }
    // The button becomes a child of the canvas's object. The rectangle is x, y, width, height:
    // {100, 100, 50, 20} spans 100 to 150 across and 100 to 120 up, and so holds the point (120,
    // 110).
    Button& button(Canvas& canvas, const std::string& name, glm::vec4 rect) {
        Button& button = world.createObject(name, &canvas.gameObject()).addComponent<Button>();
        button.screenRect = rect;
        // The listener keeps the address of this screen, so a CountingScreen must stay where it
        // was built; a copy's buttons would not count into the copy.
        button.addListener([this, name] { ++presses[name]; });
        return button;
    }
    void frame() { world.step(kPointerFrame); }
    // Called again before mouseUp, it serves as a drag: the pointer moves on and the press begun
    // earlier is expected to carry on.
    void mouseDown(glm::vec2 at) {
        world.input().moveMouse(at);
        world.input().pressMouse(0);
        frame();
    }
    void mouseUp(glm::vec2 at) {
        world.input().moveMouse(at);
        world.input().releaseMouse(0);
        frame();
    }
    // Every touch carries the same leading 0, so successive calls make up the phases of one
    // finger.
    void touch(glm::vec2 at, TouchPhase phase) {
        world.input().addTouch({0, at, phase});
        frame();
    }
    // What a tap of the headless runner feeds: the mouse and a finger, down and up.
    void tap(glm::vec2 at) {
        // The mouse goes down and up before the first frame runs, while the finger lifts only in
        // the second. One tap therefore spans two frames and brings two complete gestures, which
        // must still count as a single press.
        world.input().moveMouse(at);
        world.input().pressMouse(0);
        world.input().releaseMouse(0);
        world.input().addTouch({0, at, TouchPhase::Began});
        frame();
        world.input().addTouch({0, at, TouchPhase::Ended});
        frame();
    }
};

// Notes how many presses of "OK" had been heard when its Update ran.
class PressWatcher : public Component {
public:
    // Borrowed from the screen and read without a null check, so it has to be set before the first
    // frame that runs Update.
    const std::map<std::string, int>* presses = nullptr;
    // The -1 tells "Update has not run" apart from "ran and saw no press", which gives 0.
    int seenInUpdate = -1;
    // The map is const here, so [] is not available; contains guards at, which would throw before
    // the first press.
    void Update() override { seenInUpdate = presses->contains("OK") ? presses->at("OK") : 0; }
};

// The feed is a plain function pointer, so its lambdas cannot capture; that is why the points they
// use are static constexpr.
struct Gesture {
    const char* name;
    void (*feed)(CountingScreen&);
    int presses;
};

TEST(PointerDispatcher, AButtonFiresOnlyWhenThePointerGoesDownAndComesUpOnIt) {
    static constexpr glm::vec2 kOn{120, 110};
    static constexpr glm::vec2 kOff{400, 400};
    const std::vector<Gesture> gestures = {
        {"mouse click", [](CountingScreen& s) { s.mouseDown(kOn), s.mouseUp(kOn); }, 1},
        {"touch tap", [](CountingScreen& s) { s.touch(kOn, TouchPhase::Began), s.touch(kOn, TouchPhase::Ended); }, 1},
        {"mouse and finger of one tap", [](CountingScreen& s) { s.tap(kOn); }, 1},
        {"held, dragged off and back, released on it",
         [](CountingScreen& s) { s.mouseDown(kOn), s.mouseDown(kOff), s.mouseDown(kOn), s.mouseUp(kOn); }, 1},
        {"only down on it (a swipe away)", [](CountingScreen& s) { s.mouseDown(kOn), s.mouseUp(kOff); }, 0},
        {"only up on it (a swipe onto it)",
         [](CountingScreen& s) { s.touch(kOff, TouchPhase::Began), s.touch(kOn, TouchPhase::Ended); }, 0},
        {"cancelled touch",
         [](CountingScreen& s) { s.touch(kOn, TouchPhase::Began), s.touch(kOn, TouchPhase::Canceled); }, 0},
        {"down and held", [](CountingScreen& s) { s.mouseDown(kOn), s.frame(), s.frame(); }, 0},
    };
    for (const Gesture& gesture : gestures) {
        // A new screen for each gesture keeps a pointer still held, as in the last case, and the
        // earlier counts out of the next one.
        CountingScreen screen;
        screen.button(screen.canvas("Canvas", 0), "OK", {100, 100, 50, 20});
        screen.frame();
        gesture.feed(screen);
        EXPECT_EQ(screen.presses["OK"], gesture.presses) << gesture.name;
    }
}

// Pointers are dispatched after Start and before Update, so a press is seen in the same frame's Update.
TEST(PointerDispatcher, APressIsHeardBeforeUpdateOfTheFrameItCompletes) {
    static constexpr glm::vec2 kOn{120, 110};
    CountingScreen screen;
    screen.button(screen.canvas("Canvas", 0), "OK", {100, 100, 50, 20});
    auto& watcher = screen.world.createObject("Watcher").addComponent<PressWatcher>();
    watcher.presses = &screen.presses;
    screen.mouseDown(kOn);
    // The 0 proves that Update ran in the frame of the pointer going down and that going down
    // alone fires nothing.
    EXPECT_EQ(watcher.seenInUpdate, 0);
    screen.mouseUp(kOn);
    // Were pointers dispatched after Update, the watcher would still hold 0 here and see the press
    // one frame late.
    EXPECT_EQ(watcher.seenInUpdate, 1);
}

TEST(PointerDispatcher, OnlyTheTopmostPressableButtonUnderThePointerReceivesIt) {
    CountingScreen screen;
    Canvas& low = screen.canvas("Low", 20);
    Canvas& high = screen.canvas("High", 30);  // made later, sorted by order
    Canvas& same = screen.canvas("Same", 0);
    screen.button(high, "HighFirst", {0, 0, 100, 100});
    screen.button(high, "HighSecond", {50, 0, 100, 100});  // drawn after its sibling
    screen.button(low, "Low", {0, 0, 240, 100});
    Button& dull = screen.button(same, "Dull", {200, 0, 100, 100});
    dull.interactable = false;
    Canvas& later = screen.canvas("Later", 0);  // same order as Same, later in the scene
    screen.button(later, "Later", {250, 0, 100, 100});
    // Made after the button "Later" but on the earlier canvas: the order of the canvases must
    // decide, not the order in which the buttons were made.
    screen.button(same, "Earlier", {250, 0, 100, 100});
    screen.frame();

    // At x = 25 HighFirst (0 to 100) lies over Low. At x = 75 HighSecond (50 to 150) also covers
    // the point and wins as the later sibling. At x = 275 Low has ended at 240, and of the order 0
    // canvases the last in the scene wins.
    screen.tap({25, 50});
    screen.tap({75, 50});
    screen.tap({225, 50});  // under the not-interactable button lies the low canvas's
    screen.tap({275, 50});
    EXPECT_EQ(screen.presses,
              (std::map<std::string, int>{{"HighFirst", 1}, {"HighSecond", 1}, {"Low", 1}, {"Later", 1}}));
}

// Among canvases of one sorting order the later in the scene is drawn over the earlier, whatever order
// they were made in.
TEST(PointerDispatcher, CanvasesOfOneOrderAreDrawnInSceneOrderNotTheOrderTheyWereMadeIn) {
    CountingScreen screen;
    Canvas& madeFirst = screen.canvas("MadeFirst", 0);
    screen.button(madeFirst, "MadeFirst", {0, 0, 100, 100});
    screen.button(screen.canvas("MadeSecond", 0), "MadeSecond", {0, 0, 100, 100});
    GameObject& holder = screen.world.createObject("Holder");  // a root after both
    // Moving the first canvas under Holder puts it after MadeSecond in the scene, although it was
    // made before it. Sorting by creation would let MadeSecond take the tap.
    madeFirst.gameObject().setParent(&holder);
    screen.frame();
    screen.tap({50, 50});
    EXPECT_EQ(screen.presses, (std::map<std::string, int>{{"MadeFirst", 1}}));
}

TEST(PointerDispatcher, APressThatHidesItsPanelDoesNotReachTheButtonBelowWithTheSameTap) {
    CountingScreen screen;
    Button& answer = screen.button(screen.canvas("Consent", 30), "Yes", {0, 0, 100, 100});
    screen.button(screen.canvas("Privacy", 20), "Accept", {0, 0, 100, 100});
    // This runs besides the counting listener and switches off the whole Consent canvas while the
    // tap is being handled. The finger of that tap lifts a frame later, when Accept may already be
    // the topmost button under it.
    answer.addListener([&] { answer.gameObject().parent()->SetActive(false); });
    screen.frame();
    screen.tap({50, 50});
    EXPECT_EQ(screen.presses, (std::map<std::string, int>{{"Yes", 1}}));
    screen.tap({50, 50});
    EXPECT_EQ(screen.presses["Accept"], 1) << "the next tap reaches the pop-up left";
}

// A pop-up's modal panel covers the whole screen beneath it, not only its own rectangle: the buttons of
// the HUD below stay out of reach, its own buttons are pressed, and closing it gives the HUD back.
TEST(PointerDispatcher, AModalPanelKeepsEveryPressFromWhatIsDrawnBeneathIt) {
    CountingScreen screen;
    Canvas& hud = screen.canvas("HUD", 0);
    screen.button(hud, "Pause", {1160, 620, 100, 80});
    screen.button(hud, "TapLeft", {40, 40, 260, 220});
    Canvas& popups = screen.canvas("Popups", 10);
    GameObject& panel = screen.world.createObject("Panel", &popups.gameObject());
    Image& picture = panel.addComponent<Image>();
    picture.screenRect = {240, 110, 800, 500};
    picture.modal = true;
    // Made by hand because the button helper would parent it to the canvas; it has to sit under
    // the panel to count as the panel's own and to vanish with it.
    Button& resume = screen.world.createObject("Resume", &panel).addComponent<Button>();
    resume.screenRect = {520, 390, 240, 90};
    resume.addListener([&] { ++screen.presses["Resume"]; });
    Canvas& above = screen.canvas("Above", 20);  // drawn after the panel: not covered
    screen.button(above, "Notice", {0, 0, 40, 40});
    screen.frame();

    // The taps fall in turn on Pause, TapLeft, Resume and Notice. The first two points lie outside
    // the picture (240 to 1040 across, 110 to 610 up) and are blocked all the same.
    for (const glm::vec2 at :
         {glm::vec2{1200, 650}, glm::vec2{100, 100}, glm::vec2{600, 430}, glm::vec2{20, 20}})
        screen.tap(at);
    EXPECT_EQ(screen.presses, (std::map<std::string, int>{{"Resume", 1}, {"Notice", 1}}));
    panel.SetActive(false);
    screen.tap({1200, 650});
    EXPECT_EQ(screen.presses["Pause"], 1);
}

TEST(PointerDispatcher, ADisabledCanvasTakesNoInputAndHidesNestedCanvases) {
    CountingScreen screen;
    Canvas& top = screen.canvas("Top", 10);
    screen.button(top, "Top", {0, 0, 100, 100});
    Canvas& nested = screen.world.createObject("Nested", &top.gameObject()).addComponent<Canvas>();
    nested.sortingOrder = 20;
    screen.button(nested, "Nested", {200, 0, 100, 100});
    screen.button(screen.canvas("Below", 0), "Below", {0, 0, 300, 100});
    screen.frame();
    screen.tap({250, 50});
    // Only Top is disabled; Nested keeps its own enabled flag and must still go. Both later taps
    // then fall through to Below, which spans 0 to 300, hence its count of 2.
    top.setEnabled(false);
    screen.tap({50, 50});
    screen.tap({250, 50});
    EXPECT_EQ(screen.presses, (std::map<std::string, int>{{"Nested", 1}, {"Below", 2}}));
}

// An object's first canvas decides whether what it holds is shown; a second one on the same object
// neither hides it nor shows it twice.
TEST(PointerDispatcher, AnObjectsFirstCanvasDecidesWhetherItsButtonsAreShown) {
    CountingScreen screen;
    Canvas& first = screen.canvas("Panel", 0);
    Canvas& second = first.gameObject().addComponent<Canvas>();
    second.sortingOrder = 5;
    screen.button(first, "OK", {0, 0, 100, 100});
    screen.frame();
    const auto buttonsShown = [&] {
        // Counts the elements that carry a button, so a button laid out once for each canvas on
        // its object would show up as 2.
        int shown = 0;
        ScreenLayout::forEachElement(screen.world,
                                     [&](const ScreenElement& element) { shown += element.button ? 1 : 0; });
        return shown;
    };
    EXPECT_EQ(buttonsShown(), 1);
    second.setEnabled(false);
    screen.tap({50, 50});
    EXPECT_EQ(buttonsShown(), 1);
    // The reverse of the step before: the second canvas is on and the first off. The button must
    // be gone, and this tap must leave the count at 1.
    first.setEnabled(false);
    second.setEnabled(true);
    screen.tap({50, 50});
    EXPECT_EQ(buttonsShown(), 0);
    EXPECT_EQ(screen.presses, (std::map<std::string, int>{{"OK", 1}}));
}

TEST(PointerDispatcher, AButtonLooksPressedWhileThePointerThatTookItIsOverIt) {
    CountingScreen screen;
    Button& ok = screen.button(screen.canvas("Canvas", 0), "OK", {100, 100, 50, 20});
    screen.frame();
    screen.mouseDown({120, 110});
    EXPECT_TRUE(ok.heldDown());
    screen.mouseDown({400, 400});
    EXPECT_FALSE(ok.heldDown()) << "dragged off";
    screen.mouseUp({400, 400});
    // The release before this ended the first gesture, so a new one starts on empty screen and is
    // then dragged onto the button.
    screen.mouseDown({10, 10});
    screen.mouseDown({120, 110});
    EXPECT_FALSE(ok.heldDown()) << "a pointer that went down elsewhere does not take it";
}

}  // namespace

namespace {

TEST(PointerDispatcher, AFullScreenAdTakesEveryPointerAndClosesOnItsOwnButton) {
    CountingScreen screen;
    // A game button right under the ad's close button.
    screen.button(screen.canvas("Canvas", 0), "Game", AdOverlay::kCloseButton);
    MediationLayer& ads = screen.world.ads();
    ads.Initialize();
    int interstitialsClosed = 0;
    ads.ShowInterstitial(AdNetwork::AdMob, [&] { ++interstitialsClosed; });
    screen.frame();
    // Ten units in from the rectangle's corner, a point that lies on the ad's close button and on
    // the game button alike.
    const glm::vec2 close{AdOverlay::kCloseButton.x + 10.0f, AdOverlay::kCloseButton.y + 10.0f};
    screen.tap({200, 200});
    EXPECT_TRUE(ads.shownAd()) << "a tap beside its close button leaves the ad";
    screen.tap(close);
    EXPECT_FALSE(ads.shownAd());
    EXPECT_EQ(interstitialsClosed, 1);
    EXPECT_EQ(screen.presses["Game"], 0) << "the tap that closed the ad does not reach the game";

    // Empty until the callback runs, so comparing with false fails both when the video counted as
    // completed and when no answer came.
    std::optional<bool> completed;
    ads.ShowRewardedVideo([&](bool done) { completed = done; });
    screen.frame();
    screen.tap(close);
    EXPECT_EQ(completed, false) << "skipped";
    screen.tap(close);
    EXPECT_EQ(screen.presses["Game"], 1) << "with the ad gone, the game's button is reached again";
}

}  // namespace
