#include <gtest/gtest.h>

#include "platform/camera/chase_camera.h"
#include "race_level.h"

namespace race_test {
namespace {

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
    EXPECT_EQ(race.countdown->participants.back(), &beast);
    EXPECT_EQ(race.movement().waypoint, race.countdown->playerWayPoint);
    EXPECT_TRUE(race.tapper().isActiveAndEnabled());
    race.run(1.0f);
    EXPECT_GT(race.player().transform.position().z, 5.0f);  // the chosen beast swims
}

INSTANTIATE_TEST_SUITE_P(Kinds, BeastChoice, ::testing::Values(0, 1, 2, 3));

TEST(BeastChoice, TooFewPlayersLogsTheErrorAndSelectsNothing) {
    RaceLevel race(chosen(3, 0, 3));
    EXPECT_TRUE(race.world.log().contains(
        "MultiplePlayersController Scripts does not has enough Players against inapp request."));
    EXPECT_EQ(race.beasts->number, 0);
    EXPECT_FALSE(race.manager->player);
    for (fw::GameObject* beast : race.players) EXPECT_FALSE(beast->activeSelf());
    EXPECT_FALSE(race.camera->getComponent<fw::ChaseCamera>()->target);
}

TEST(BeastChoice, WithoutInAppTheSceneStaysAsAuthoredAndTheFirstBeastRaces) {
    RaceLevel race(chosen(2, 0, 4, false));
    EXPECT_EQ(race.beasts->number, 0);
    EXPECT_FALSE(race.manager->player);
    EXPECT_FALSE(race.camera->getComponent<fw::ChaseCamera>()->target);
    EXPECT_FALSE(race.players[2]->activeSelf());
    race.runToRelease();
    EXPECT_EQ(race.countdown->participants.back(), race.players[0]);
}

TEST(BeastChoice, GetNewPlayerCyclesThroughTheBeastsBackToTheFirst) {
    RaceLevel race(chosen(2, 0));
    for (const int expected : {3, 0, 1}) {
        race.beasts->getNewPlayer();
        EXPECT_EQ(race.beasts->number, expected);
        EXPECT_EQ(race.manager->player, race.players[static_cast<std::size_t>(expected)]);
        EXPECT_TRUE(race.players[static_cast<std::size_t>(expected)]->activeSelf());
    }
    race.beasts->number = 17;
    race.beasts->getNewPlayer();
    EXPECT_EQ(race.beasts->number, 0);
}

}  // namespace
}  // namespace race_test
