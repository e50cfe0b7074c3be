/*
 * Checks how the chosen beast and costume reach a race. Each test builds a RaceLevel from options
 * and then reads the result from the objects that share the choice: the beasts controller, the
 * game manager, the chase camera and the countdown. The selection is in place once the level is
 * built, so it is checked without running a frame; what the countdown does with the beast is
 * checked after the release. Costumes out of range, too few beasts and a scene without the in-app
 * choice are covered too.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/camera/chase_camera.h"
#include "platform/render/mesh_renderer.h"
#include "race_level.h"

namespace race_test {
namespace {

// Beast and costume are zero-based indices. Nothing is range-checked here, so a test can ask for a
// choice the scene cannot meet, such as beast 3 in a scene of three.
RaceLevel::Options chosen(int beast, int costume, int beastsInScene = 4, bool useInApp = true) {
    RaceLevel::Options options;
    options.beast = beast;
    options.costume = costume;
    options.beastsInScene = beastsInScene;
    options.useInApp = useInApp;
    return options;
}

class BeastChoice : public ::testing::TestWithParam<int> {};

TEST_P(BeastChoice, TheChosenBeastEntersTheRaceWithItsFraming) {
    const int kind = GetParam();
    RaceLevel race(chosen(kind, 0));
    fw::GameObject& beast = *race.players[static_cast<std::size_t>(kind)];
    EXPECT_EQ(race.beasts->number, kind);
    EXPECT_EQ(race.beasts->getCurrentPlayer(), &beast);
    EXPECT_EQ(race.manager->player, &beast);
    for (fw::GameObject* other : race.players) EXPECT_EQ(other->activeSelf(), other == &beast);

    // The expected framing mirrors the settings RaceLevel gives each kind, so kind 2 must end with
    // height 4, distance 7 and angle 20. As the numbers differ per kind, a mix-up between two
    // beasts shows up here.
    const auto* chase = race.camera->getComponent<fw::ChaseCamera>();
    const float k = static_cast<float>(kind);
    EXPECT_EQ(chase->target, &beast);
    EXPECT_FLOAT_EQ(chase->height, 2.0f + k);
    EXPECT_FLOAT_EQ(chase->distance, 5.0f + k);
    EXPECT_FLOAT_EQ(chase->Angle, 10.0f * k);
    // The camera is held off for half a second after the change.
    EXPECT_FALSE(chase->enabled());
    race.run(0.6f);
    EXPECT_TRUE(chase->enabled());

    race.runToRelease();
    // The scene lists just the opponent as a participant and builds the beast without a course, so
    // both must have been filled in by the release.
    EXPECT_EQ(race.countdown->participants.back(), &beast);
    EXPECT_EQ(race.movement().waypoint, race.countdown->playerWayPoint);
    EXPECT_TRUE(race.tapper().isActiveAndEnabled());
    race.run(1.0f);
    EXPECT_GT(race.player().transform.position().z, 5.0f);  // the chosen beast swims
}

INSTANTIATE_TEST_SUITE_P(Kinds, BeastChoice, ::testing::Values(0, 1, 2, 3));

// Returns the pointer, so that tests compare the identity of a material with the ones RaceLevel
// owns.
const fw::Material* ownLook(const fw::GameObject& beast) {
    return beast.getComponent<fw::MeshRenderer>()->material;
}
// Relies on the body being the first child, which holds because RaceLevel creates it before it
// gives the beast a splash.
const fw::Material* bodyLook(const fw::GameObject& beast) {
    return beast.child(0)->getComponent<fw::MeshRenderer>()->material;
}

class Costumes : public ::testing::TestWithParam<std::tuple<int, int>> {};

// The shark's model sits under its first child; the other beasts' first renderer is their own.
TEST_P(Costumes, TheChosenCostumeDressesTheFirstRendererOfTheChosenBeast) {
    const auto [kind, costume] = GetParam();
    RaceLevel race(chosen(kind, costume));
    const fw::GameObject& beast = *race.players[static_cast<std::size_t>(kind)];
    const bool inRange = costume >= 0 && costume <= 2;
    // With kind 0 and costume 1 the body wears costumes[0][1] and the hull stays. With kind 2 and
    // costume 1 the beast's own renderer wears costumes[2][1] and the body keeps its skin.
    // Costumes -1 and 3 change neither.
    const fw::Material* dressed =
        inRange ? &race.costumes[static_cast<std::size_t>(kind)][static_cast<std::size_t>(costume)] : nullptr;
    EXPECT_EQ(bodyLook(beast), kind == 0 && inRange ? dressed : &race.skin);
    EXPECT_EQ(ownLook(beast), kind != 0 && inRange ? dressed : &race.hull);
    for (const fw::GameObject* other : race.players) {
        if (other == &beast) continue;
        EXPECT_EQ(ownLook(*other), &race.hull);
        EXPECT_EQ(bodyLook(*other), &race.skin);
    }

    // Dressed or not, the beast races with its own framing.
    EXPECT_EQ(race.beasts->getCurrentPlayer(), &beast);
    const auto* chase = race.camera->getComponent<fw::ChaseCamera>();
    EXPECT_EQ(chase->target, &beast);
    EXPECT_FLOAT_EQ(chase->height, 2.0f + static_cast<float>(kind));
    EXPECT_FLOAT_EQ(chase->Angle, 10.0f * static_cast<float>(kind));
}

INSTANTIATE_TEST_SUITE_P(KindsAndCostumes, Costumes,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(0, 1, 2, -1, 3)),
                         [](const auto& testInfo) {
                             // Test names may not contain a minus sign, so it is spelled out: kind
                             // 2 with costume -1 becomes Kind2CostumeMinus1.
                             const int costume = std::get<1>(testInfo.param);
                             return "Kind" + std::to_string(std::get<0>(testInfo.param)) + "Costume" +
                                    (costume < 0 ? "Minus" : "") + std::to_string(std::abs(costume));
                         });

TEST(BeastChoice, ACostumeMissingFromAShortListKeepsTheAuthoredLook) {
    RaceLevel::Options options = chosen(1, 2);
    // Two costumes per beast fill indices 0 and 1, which puts costume 2 one past the end of the
    // list. The beast must be selected all the same.
    options.costumesPerBeast = 2;
    RaceLevel race(options);
    EXPECT_EQ(ownLook(*race.players[1]), &race.hull);
    EXPECT_EQ(race.beasts->getCurrentPlayer(), race.players[1]);
}

TEST(BeastChoice, TooFewPlayersLogsTheErrorAndSelectsNothing) {
    // Beast 3 needs four players, but the indices here end at 2. With the in-app choice on, the
    // beasts are built inactive, and they must stay so.
    RaceLevel race(chosen(3, 0, 3));
    EXPECT_TRUE(race.world.log().contains(
        "MultiplePlayersController Scripts does not has enough Players against inapp request."));
    EXPECT_EQ(race.beasts->number, 0);
    EXPECT_FALSE(race.manager->player);
    for (fw::GameObject* beast : race.players) EXPECT_FALSE(beast->activeSelf());
    EXPECT_FALSE(race.camera->getComponent<fw::ChaseCamera>()->target);
}

TEST(BeastChoice, WithoutInAppTheSceneStaysAsAuthoredAndTheFirstBeastRaces) {
    // Beast 2 is asked for, but with the choice off beast 0 is the one built active, and it joins
    // the countdown.
    RaceLevel race(chosen(2, 0, 4, false));
    EXPECT_EQ(race.beasts->number, 0);
    EXPECT_FALSE(race.manager->player);
    EXPECT_FALSE(race.camera->getComponent<fw::ChaseCamera>()->target);
    EXPECT_FALSE(race.players[2]->activeSelf());
    EXPECT_EQ(ownLook(*race.players[2]), &race.hull);
    race.runToRelease();
    EXPECT_EQ(race.countdown->participants.back(), race.players[0]);
}

TEST(BeastChoice, GetNewPlayerCyclesThroughTheBeastsBackToTheFirst) {
    RaceLevel race(chosen(2, 0));
    // From beast 2 the steps lead to 3, wrap to 0 and go on to 1.
    for (const int expected : {3, 0, 1}) {
        race.beasts->getNewPlayer();
        EXPECT_EQ(race.beasts->number, expected);
        EXPECT_EQ(race.manager->player, race.players[static_cast<std::size_t>(expected)]);
        EXPECT_TRUE(race.players[static_cast<std::size_t>(expected)]->activeSelf());
    }
    // A number past the end of the list also leads back to the first beast, not to 18.
    race.beasts->number = 17;
    race.beasts->getNewPlayer();
    EXPECT_EQ(race.beasts->number, 0);
}

}  // namespace
}  // namespace race_test
