/*
 * Checks how touches and mouse drags become climbs and dives of the player's target waypoint, and
 * when they are ignored. SwipeWorld puts a SwipeManager next to a swimming beast, feeds it a
 * gesture as a press in one frame and a lift in the next, and reads the result from the target's
 * height: 8 for up, -6 for down, 0 for nothing. The later tests cover the ways swipes are switched
 * on and off, the sign for a swipe made too early, and the activators placed on the course.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "race/hud_event_listener.h"
#include "race/swipe_activator.h"
#include "race/swipe_manager.h"
#include "swimmers.h"

namespace race_test {
namespace {

// A swipe detector on the HUD (tag "Swipe") pointed at a player beast whose target sits at height 0.
struct SwipeWorld {
    explicit SwipeWorld(bool mobile)
        : swimmer({.course = {{0, 0, 500}}, .speed = 10, .followOnStart = true}) {
        fw::GameObject& hud = swimmer.world.createObject("HUD");
        hud.tag = "Swipe";
        detector = &hud.addComponent<SwipeManager>();
        detector->mobileControls = mobile;
        detector->allowSwipe = true;
        detector->player = swimmer.beast;
        for (const char* name : {"HelpUp", "HelpDown"})
            detector->swipesHelpers.emplace_back(swimmer.world.createObject(name));
        // Gives the detector a first frame before any gesture arrives.
        swimmer.steps(1);
    }

    // The two phases come in separate frames, so the detector sees the start of the touch before
    // its end.
    void touch(glm::vec2 from, glm::vec2 to) {
        swimmer.world.input().addTouch({0, from, fw::TouchPhase::Began});
        swimmer.steps(1);
        swimmer.world.input().addTouch({0, to, fw::TouchPhase::Ended});
        swimmer.steps(1);
    }
    void drag(glm::vec2 from, glm::vec2 to) {
        swimmer.world.input().moveMouse(from);
        swimmer.world.input().pressMouse(0);
        swimmer.steps(1);
        // The pointer moves and the button lifts before the same step, so the end position is the
        // one read at the release.
        swimmer.world.input().moveMouse(to);
        swimmer.world.input().releaseMouse(0);
        swimmer.steps(1);
    }
    float targetHeight() const { return swimmer.target().transform.position().y; }
    bool helpersShown() const {
        // Either one counts as shown, so a recognised swipe must have hidden both.
        return detector->swipesHelpers[0]->activeSelf() || detector->swipesHelpers[1]->activeSelf();
    }

    PlayerSwimmer swimmer;
    SwipeManager* detector = nullptr;
};

// A gesture from one point to another, in pixels, with the effect it should have. Touch and mouse
// suites share the type, but only the touch suite reads the log field.
struct SwipeCase {
    std::string name;
    glm::vec2 from;
    glm::vec2 to;
    float height;     // the target's height afterwards
    std::string log;  // empty: nothing logged
    friend void PrintTo(const SwipeCase& c, std::ostream* out) { *out << c.name; }
};

class TouchSwipes : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(TouchSwipes, NeedMoreThanTwentyPixelsWithinThirtyDegreesOfVertical) {
    const SwipeCase& c = GetParam();
    SwipeWorld swipes(true);
    swipes.touch(c.from, c.to);
    EXPECT_FLOAT_EQ(swipes.targetHeight(), c.height);
    const bool recognised = !c.log.empty();
    EXPECT_EQ(swipes.swimmer.world.log().contains("up swipe"), c.log == "up swipe");
    EXPECT_EQ(swipes.swimmer.world.log().contains("down swipe"), c.log == "down swipe");
    // The helpers stay up until a swipe is recognised, so a refused gesture must leave them
    // showing.
    EXPECT_EQ(swipes.helpersShown(), !recognised);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchSwipes,
    ::testing::Values(SwipeCase{"FifteenPixelsUp", {100, 100}, {100, 115}, 0, ""},
                      SwipeCase{"TwentyPixelsUp", {100, 100}, {100, 120}, 0, ""},
                      SwipeCase{"TwentyFivePixelsUp", {100, 100}, {100, 125}, 8, "up swipe"},
                      SwipeCase{"TwentyFivePixelsDown", {100, 100}, {100, 75}, -6, "down swipe"},
                      SwipeCase{"UpRightAt45Degrees", {100, 100}, {130, 130}, 0, ""},
                      SwipeCase{"Within30Degrees", {100, 100}, {112, 123}, 8, "up swipe"},
                      SwipeCase{"Beyond30Degrees", {100, 100}, {113, 122}, 0, ""},
                      SwipeCase{"Sideways", {100, 100}, {160, 100}, 0, ""}),
    ::testing::PrintToStringParamName());

class MouseSwipes : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(MouseSwipes, HaveNoMinimumAndLogNothing) {
    const SwipeCase& c = GetParam();
    SwipeWorld swipes(false);
    swipes.drag(c.from, c.to);
    EXPECT_FLOAT_EQ(swipes.targetHeight(), c.height);
    EXPECT_FALSE(swipes.swimmer.world.log().contains("up swipe"));
    EXPECT_FALSE(swipes.swimmer.world.log().contains("down swipe"));
}

// Five pixels are enough with the mouse, but the direction still counts: 45 degrees does nothing,
// and a click without movement has no direction at all.
INSTANTIATE_TEST_SUITE_P(Cases, MouseSwipes,
                         ::testing::Values(SwipeCase{"FivePixelsUp", {100, 100}, {100, 105}, 8, ""},
                                           SwipeCase{"FivePixelsDown", {100, 100}, {100, 95}, -6, ""},
                                           SwipeCase{"ClickWithoutMoving", {100, 100}, {100, 100}, 0, ""},
                                           SwipeCase{"UpRightAt45Degrees", {100, 100}, {140, 140}, 0, ""}),
                         ::testing::PrintToStringParamName());

// Two separate switches are tested, the allowSwipe flag and the enabled state of the component.
// The gesture is 50 pixels straight up, so nothing but the switch can refuse it.
TEST(Swipes, AreNotReadWhileNotAllowedOrWhileTheDetectorIsOff) {
    SwipeWorld paused(true);
    paused.detector->allowSwipe = false;
    paused.touch({100, 100}, {100, 150});
    SwipeWorld off(true);
    off.detector->setEnabled(false);
    off.touch({100, 100}, {100, 150});
    for (SwipeWorld* swipes : {&paused, &off}) {
        EXPECT_FLOAT_EQ(swipes->targetHeight(), 0.0f);
        EXPECT_FALSE(swipes->swimmer.world.log().contains("up swipe"));
    }
}

// With an obstacle in the look-ahead ray but swipes not yet on, a swipe moves nothing and the HUD says
// it came too early; a swipe in open water, a short touch, or one that is taken shows no sign.
TEST(Swipes, OneMadeBeforeSwipesAreOnWithAnObstacleInSightShowsTheTooEarlySign) {
    struct Case {
        const char* name;
        bool swipesOn;
        bool obstacle;
        glm::vec2 to;  // from (100, 100)
        bool sign;
        float height;
    };
    // Each row after the first changes something that must keep the sign away: no obstacle, too
    // short a touch, a wrong direction, or swipes already on. Only the last one moves the target.
    const Case cases[] = {{"early", false, true, {100, 150}, true, 0.0f},
                          {"open water", false, false, {100, 150}, false, 0.0f},
                          {"short touch", false, true, {100, 115}, false, 0.0f},
                          {"sideways", false, true, {150, 100}, false, 0.0f},
                          {"taken", true, true, {100, 150}, false, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwipeWorld swipes(true);
        fw::World& world = swipes.swimmer.world;
        if (c.obstacle) makeBox(world, "Rock", {0, 0, 20}, {6, 6, 3}, "Up", false, kObstacleLayer);
        // A bit mask, not a layer number: layer 8 becomes 1 << 8 = 256. The rock must be on that
        // layer for the ray to find it.
        swipes.swimmer.tapper->layer = 1 << kObstacleLayer;
        fw::Text& sign = world.createObject("TooEarly").addComponent<fw::Text>();
        sign.gameObject().SetActive(false);
        HUDEventListener& hud = swipes.detector->gameObject().addComponent<HUDEventListener>();
        hud.mobileControls = true;
        hud.tooEarly = &sign;
        swipes.swimmer.steps(1);
        hud.player = swipes.swimmer.beast;  // no game manager here to hand it over
        swipes.detector->player = swipes.swimmer.beast;
        swipes.detector->setEnabled(c.swipesOn);
        swipes.touch({100, 100}, c.to);
        EXPECT_EQ(sign.gameObject().activeSelf(), c.sign);
        EXPECT_FLOAT_EQ(swipes.targetHeight(), c.height);
        // The sign must have gone by itself in that time. Cases that never showed it must still
        // not show it.
        swipes.swimmer.steps(80);  // 1.6 s
        EXPECT_FALSE(sign.gameObject().activeSelf());
    }
}

// Two activators on the course, passed one after the other by the swimming beast.
TEST(SwipeActivators, TheFirstSwitchesSwipesOnWithTheHintTheSecondOffAgain) {
    SwipeWorld swipes(true);
    fw::World& world = swipes.swimmer.world;
    swipes.detector->setEnabled(false);
    fw::Image& hint = world.createObject("SwipeHint").addComponent<fw::Image>();
    hint.gameObject().SetActive(false);
    std::vector<fw::GameObject*> activators;
    // The gates are 1 deep, so they span z = 4.5 to 5.5 and 11.5 to 12.5, with room between them
    // for the checks after the first.
    for (float z : {5.0f, 12.0f}) {
        fw::GameObject& gate = makeBox(world, "Gate", {0, 0, z}, {4, 4, 1}, "Untagged", true);
        gate.addComponent<SwipeActivator>().swipe = &hint;
        activators.push_back(&gate);
    }
    // Nobody hands the activators the detector, so they must have found it by the end of this
    // step.
    swipes.swimmer.steps(1);
    EXPECT_EQ(activators[0]->getComponent<SwipeActivator>()->swipeManager, swipes.detector);

    // With the two steps before, 37 movement steps bring the beast to about z = 7.3, between the
    // gates. The 40 after that take it to about 14.8, beyond the second.
    swipes.swimmer.steps(35);  // past the first gate
    EXPECT_TRUE(swipes.detector->enabled());
    EXPECT_TRUE(hint.gameObject().activeSelf());
    // A gate switches itself off once used, so it cannot act twice.
    EXPECT_FALSE(activators[0]->activeSelf());
    EXPECT_TRUE(activators[1]->activeSelf());

    swipes.swimmer.steps(40);  // past the second
    EXPECT_FALSE(swipes.detector->enabled());
    EXPECT_FALSE(hint.gameObject().activeSelf());
    EXPECT_FALSE(activators[1]->activeSelf());
}

TEST(SwipeActivators, OnlyThePlayerSwitchesThem) {
    SwipeWorld swipes(true);
    fw::World& world = swipes.swimmer.world;
    fw::GameObject& gate = makeBox(world, "Gate", {0, 0, 100}, {4, 4, 1}, "Untagged", true);
    auto& activator = gate.addComponent<SwipeActivator>();
    // Stands away from the gate, as the entry is handed over by a direct call and only its tag
    // "AI" matters.
    fw::GameObject& rock = makeBox(world, "Rock", {0, 0, -20}, {1, 1, 1}, "AI", false);
    swipes.swimmer.steps(1);
    activator.OnTriggerEnter(*rock.getComponent<fw::Collider>());
    // The detector starts switched on, so a gate that wrongly accepted the rock would turn it off
    // and vanish, as the second gate does in the test above.
    EXPECT_TRUE(swipes.detector->enabled());
    EXPECT_TRUE(gate.activeSelf());
}

}  // namespace
}  // namespace race_test
