/*
 * Plays the start of a real race in an offscreen game and checks the water effects both as
 * component state and as drawn pixels. Each test builds its own SwimmingRace, which carries the
 * game from scene entry to the point where taps are accepted. The tests then press the HUD
 * buttons, run game time forward and read the effects at the world's current time. A press needs
 * time run after it before its effects are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "levelflow/interaction_game_manager.h"
#include "offscreen_game.h"
#include "platform/render/bubbles.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/wake.h"
#include "race/beast_swim.h"
#include "race/tap_player_controller.h"

// The race's water life on the bundled level 1: bubbles at each stroke, the wake, and swimming bodies.
namespace window_test {
namespace {

struct SwimmingRace {
    OffscreenGame game;
    fw::GameObject* beast = nullptr;

    // The pop-up is closed first, then up to 15 seconds of game time are allowed for the tap
    // controller to become enabled. EXPECT is used because gtest's fatal assertions cannot be used
    // in a constructor.
    SwimmingRace() {
        game.enter("MainScene");
        game.closeStartPopUp();
        beast = InteractionGameManager::instance->player.get();
        EXPECT_TRUE(
            game.runUntil([&] { return beast->getComponent<TapPlayerController>()->enabled(); }, 15.0));
        game.run(1.0);
    }
    float now() { return game.world().time().time(); }
    // Every beast's swimming body in the race, the player's first.
    std::vector<fw::MeshRenderer*> bodies() {
        std::vector<fw::MeshRenderer*> found;
        for (BeastSwim* swim : game.world().findObjectsOfType<BeastSwim>())
            if (fw::MeshRenderer* body = swim->getComponent<fw::MeshRenderer>()) found.push_back(body);
        return found;
    }
};

TEST(RaceWater, AnAcceptedStrokeThrowsABurstOfBubblesThatIsDrawnAndGoes) {
    SwimmingRace race;
    fw::Bubbles* bubbles = race.beast->getComponent<fw::Bubbles>();
    ASSERT_NE(bubbles, nullptr);
    ASSERT_EQ(bubbles->bubblesAt(race.now()), 0);
    // The race opens with the right button's stroke.
    ASSERT_TRUE(race.game.pressButton("HUD/TapRight"));
    race.game.run(OffscreenGame::kFrame);
    EXPECT_EQ(bubbles->bubblesAt(race.now()), bubbles->count);
    ASSERT_TRUE(race.game.pressButton("HUD/TapRight"));  // the same side again: refused
    race.game.run(OffscreenGame::kFrame);
    EXPECT_EQ(bubbles->bubblesAt(race.now()), bubbles->count) << "a refused tap throws none";

    // At 0.3 of the bubbles' lifetime the burst is still alive. No time runs between the two
    // draws, so the pictures differ only by the bubbles being switched off.
    race.game.run(bubbles->seconds * 0.3f);
    const fw::Picture withBubbles = race.game.draw();
    bubbles->setEnabled(false);
    const fw::Picture without = race.game.draw();
    bubbles->setEnabled(true);
    int differing = 0;
    // Steps one four-channel pixel at a time, comparing red and blue; a pixel counts once even if
    // both differ.
    for (std::size_t i = 0; i + 3 < withBubbles.rgba.size(); i += 4)
        differing += withBubbles.rgba[i] != without.rgba[i] || withBubbles.rgba[i + 2] != without.rgba[i + 2];
    EXPECT_GT(differing, 100) << "the bubbles are drawn";

    race.game.run(bubbles->seconds);
    EXPECT_EQ(bubbles->bubblesAt(race.now()), 0) << "and gone";
}

TEST(RaceWater, TheBeastsBodiesSwayAsTheySwimAndTheFastOnesSwayWiderAndLeaveAWake) {
    SwimmingRace race;
    std::vector<fw::MeshRenderer*> bodies = race.bodies();
    ASSERT_GE(bodies.size(), 2u) << "the player's beast and the rivals";
    std::vector<glm::vec2> before;
    // Copied by value, in the order of bodies, so that index i compares the same body before and
    // after the strokes.
    for (const fw::MeshRenderer* body : bodies) before.push_back(body->swim);
    // Even strokes go right and odd ones left, since a repeated side is refused: 24 strokes of
    // 0.12 seconds make 2.88 seconds of swimming.
    for (int stroke = 0; stroke < 24; ++stroke) {
        ASSERT_TRUE(race.game.pressButton(stroke % 2 == 0 ? "HUD/TapRight" : "HUD/TapLeft"));
        race.game.run(0.12);
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(bodies[i]->gameObject().path());
        EXPECT_GT(bodies[i]->swim.x, 0.0f);
        EXPECT_NE(bodies[i]->swim.y, before[i].y) << "the wave runs";
    }
    const BeastSwim* player =
        race.game.world().findPath(race.beast->path() + "/Body")->getComponent<BeastSwim>();
    ASSERT_NE(player, nullptr);
    EXPECT_GT(player->swimSpeed(), 10.0f);
    EXPECT_GT(player->swayAt(player->swimSpeed()), player->restSway * 2.0f);
    EXPECT_GT(race.beast->getComponent<fw::Wake>()->patchesAt(race.now()), 0);
}

}  // namespace
}  // namespace window_test
