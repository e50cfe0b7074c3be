/*
 * Checks the two joystick commands at two levels: the parser turns text into commands or one error
 * per bad line, and a small physics world then plays the parsed lines frame by frame. The fixture
 * builds the world once per test, so several plays in one test carry on from where the walker and
 * the stick were left. Arrival, a missing target, a blocked way and a missing joystick are told
 * apart by the stick's final direction and the failures collected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_types.h"
#include "levelflow/interaction_game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/joystick.h"
#include "platform/world/world.h"
#include "run_script.h"
#include "script_player.h"
#include "tasks/player_movement.h"

// The story levels' script lines: `stick X Y` and `walk to PATH`.
namespace {

using Action = ScriptCommand::Action;

TEST(JoystickScript, ReadsStickAndWalkLinesAndRefusesBadOnes) {
    const RunScript script =
        RunScript::parse("stick 0.5 -1\nwalk to \"Levels/Yard/Gate Spot\"\nkey D\n", gameTypes());
    // Stops here on a parse error, because the lines below index the commands. The message after
    // the stream operator is evaluated only on failure, so front() is not called on an empty error
    // list.
    ASSERT_TRUE(script.ok()) << script.errors().front();
    EXPECT_EQ(script.commands()[0].action, Action::Stick);
    EXPECT_EQ(script.commands()[0].points[0], glm::vec2(0.5f, -1.0f));
    EXPECT_EQ(script.commands()[1].action, Action::WalkTo);
    // The quotes are dropped and the space inside them kept, so a path may contain spaces.
    EXPECT_EQ(script.commands()[1].path, "Levels/Yard/Gate Spot");
    EXPECT_EQ(script.commands()[2].key, fw::KeyCode::D);

    // Each line breaks one rule: a push outside the range, a missing second number, the word "to"
    // left out, and no path after it.
    const std::pair<const char*, const char*> bad[] = {
        {"stick 2 0", "line 1: the push must lie between -1 and 1"},
        {"stick 1", "line 1: missing the push y"},
        {"walk Levels/Gate", "line 1: expected \"walk to PATH\""},
        {"walk to", "line 1: missing the object path to walk to"},
    };
    for (const auto& [line, error] : bad) {
        const RunScript wrong = RunScript::parse(line, gameTypes());
        // The exact count guards the index below and shows that one mistake gives one error, not a
        // chain of them.
        ASSERT_EQ(wrong.errors().size(), 1u) << line;
        EXPECT_EQ(wrong.errors()[0], error);
    }
}

// A walking character on a floor, the game manager naming it the player and its joystick.
class JoystickPlay : public ::testing::Test {
protected:
    JoystickPlay() {
        world.construct([&] {
            fw::GameObject& floor = world.createObject("Floor");
            // The floor is 1 m thick and centred at y -0.5, so its top lies at y 0, the height the
            // walker starts from.
            floor.transform.localPosition = {0.0f, -0.5f, 0.0f};
            floor.addComponent<fw::BoxCollider>().size = {40.0f, 1.0f, 40.0f};
            walker = &world.createObject("Walker");
            auto& body = walker->addComponent<fw::CharacterController>();
            body.center = {0.0f, 1.0f, 0.0f};
            walker->addComponent<PlayerMovement>();
            fw::GameObject& stickObject = world.createObject("Joystick");
            stick = &stickObject.addComponent<fw::Joystick>();
            world.createObject("Goal").transform.localPosition = {-4.0f, 0.0f, 6.0f};
            fw::GameObject& wall = world.createObject("Wall");
            // The wall is 1 m deep around x 10, so its near face is at x 9.5. It spans z -3 to 3,
            // across the straight way from the walker's start.
            wall.transform.localPosition = {10.0f, 1.0f, 0.0f};
            wall.addComponent<fw::BoxCollider>().size = {1.0f, 2.0f, 6.0f};
            world.createObject("InTheWall", &wall);
            auto& manager = world.createObject("GameManager").addComponent<InteractionGameManager>();
            // The script commands find the joystick through the manager, so clearing
            // playerJoyStick is enough to make them fail, even with the Joystick object still in
            // the world.
            manager.player = walker;
            manager.playerJoyStick = stickObject;
        });
    }

    // Plays the lines; returns the failures reported, in order.
    std::vector<std::string> play(const std::string& text, float seconds) {
        // The script must outlive the player made from it below, so it is kept in a local for the
        // whole play.
        const RunScript script = RunScript::parse(text, gameTypes());
        EXPECT_TRUE(script.ok());
        std::vector<std::string> failures;
        ScriptPlayer player(world, gameTypes(), script,
                            [&](const ScriptCommand&, const std::string& failure) {
                                // The callback also runs with an empty text, which means the
                                // command worked; only real failures are kept.
                                if (!failure.empty()) failures.push_back(failure);
                            });
        // At 50 frames a second, 1.0 s allows 50 frames of 0.02 s. This is only a limit: the loop
        // ends sooner once the script is finished, and reaching the limit adds no failure by
        // itself.
        const int frames = static_cast<int>(seconds * 50.0f);
        for (int i = 0; i < frames && !player.finished(i / 50.0); ++i) {
            // Commands run before the step, so a push set here already moves the walker in the
            // same frame.
            player.beforeFrame(i / 50.0);
            world.step(0.02f);
        }
        return failures;
    }

    fw::World world;
    // Both pointers are set in the constructor and point at objects the world owns, so they must
    // not be deleted here.
    fw::GameObject* walker = nullptr;
    fw::Joystick* stick = nullptr;
};

TEST_F(JoystickPlay, StickHoldsTheJoystickAndWalkToArrivesAndLetsGo) {
    EXPECT_TRUE(play("stick 0 1\nwait 0.5\n", 1.0f).empty());
    // The player that pushed the stick is gone by now, so the direction is read from the joystick
    // itself.
    EXPECT_EQ(stick->direction(), glm::vec2(0.0f, 1.0f)) << "held until told otherwise";
    EXPECT_GT(walker->transform.position().z, 1.0f);
    EXPECT_TRUE(play("stick 0 0\nwalk to Goal\n", 10.0f).empty());
    glm::vec3 offset = walker->transform.position() - glm::vec3(-4.0f, 0.0f, 6.0f);
    // Only the distance along the ground counts; the height at which the walker stands must not
    // decide arrival.
    offset.y = 0.0f;
    EXPECT_LE(glm::length(offset), JoystickPilot::kArrival);
    EXPECT_EQ(stick->direction(), glm::vec2(0.0f)) << "let go on arrival";
}

TEST_F(JoystickPlay, WalkingToNothingOrIntoAWallIsReported) {
    EXPECT_EQ(play("walk to Nowhere\n", 1.0f), std::vector<std::string>{"no object Nowhere"});
    // The target is a child at the wall's centre, half a metre behind its near face, so it can
    // never be reached. The 20 s leave time for the walk and for noticing that it has stalled.
    EXPECT_EQ(play("walk to Wall/InTheWall\nwait 1\n", 20.0f),
              std::vector<std::string>{"stuck 1.0 m short of Wall/InTheWall (something is in the way)"});
    EXPECT_EQ(stick->direction(), glm::vec2(0.0f));
    // This comes last because the walks above need the joystick. Both commands then report the
    // same failure, one each.
    InteractionGameManager::instance->playerJoyStick.reset();
    EXPECT_EQ(play("walk to Goal\nstick 1 0\n", 1.0f),
              (std::vector<std::string>{
                  "this scene has no level joystick (the game manager's playerJoyStick with a Joystick)",
                  "this scene has no level joystick (the game manager's playerJoyStick with a Joystick)"}));
}

}  // namespace
