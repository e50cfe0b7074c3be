/*
 * Drives a car through the stops and destination of a driving stage, without simulating the road
 * between them. A test builds the scene from a StageDef, puts the character in the car, teleports
 * the car into a stop's volume and lets simulated time pass. The outcome is read from shared scene
 * state: a body drag of 10 means braked and 0.05 released, the vehicle arrow's point shows where
 * the player is sent next, and the level's counter shows whether the stage was completed. The
 * build has to come first, because the helpers work through the pointers it fills in.
 */
#include <gtest/gtest.h>

#include "levelflow/pointer.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "vehicle_scene.h"
#include "vehicles/drive_to_destination.h"
#include "vehicles/partial_stop.h"

using namespace vehicles_test;

namespace {

// The scene holds plain pointers to objects that live in the world, so the two belong together;
// googletest makes a new fixture, and so a new world, for each test.
class DrivingTask : public ::testing::Test {
protected:
    // The definition may be a temporary, as in the tests below: the builder copies its values into
    // components and keeps no pointer to it.
    const VehicleScene& build(const StageDef& def) {
        scene = buildVehicleScene(world, &def);
        return scene;
    }
    void getIn() {
        // Calls the vehicle directly, bypassing the registry and the walk up to the car; the step
        // afterwards lets the other components react to the change.
        scene.car.take->DriveCar();
        world.step(kStep);
    }
    void getOut() {
        scene.car.take->LeaveCar();
        world.step(kStep);
    }
    // Puts the car (or another vehicle) inside a stop's volume, as driving there would.
    void arriveAt(const fw::GameObject& place, const Vehicle& v) {
        // The vehicle lands on the centre of the volume whatever its speed, and crosses nothing
        // that lies in between.
        v.object->transform.setPosition(place.transform.position());
        world.step(kStep);
        world.step(kStep);
    }
    void arriveAt(const fw::GameObject& place) { arriveAt(place, scene.car); }
    void wait(float seconds) { world.run(seconds, 50.0f); }
    const fw::GameObject* vehicleArrowPoint() const { return scene.car.arrow->point.get(); }
    // The index follows the order of the stops in the StageDef; at() throws for a stop that was
    // not defined.
    fw::GameObject& stopObject(std::size_t i) const { return scene.stage.stops.at(i)->gameObject(); }
    int stagesDone() const { return scene.level.level().prefabcounter; }

    fw::World world;
    VehicleScene scene;
};

TEST_F(DrivingTask, StartPointsTheCharacterAtTheCarAndTheFirstEntryAimsTheCarAtTheFirstActiveStop) {
    // The last flag of a stop is its active state, so stop 0 starts switched off and stop 1 is the
    // first candidate for the arrow.
    build({{{{0, 0.8f, 30}, true, false, false, false, false}, {{0, 0.8f, 50}}}, {0, 0.8f, 90}, false});
    world.step(kStep);
    EXPECT_TRUE(scene.stage.task->vehicleParticles->activeSelf());
    EXPECT_EQ(scene.level.instructionText(scene.level.infoPanel), "Drive to the harbour");
    EXPECT_EQ(scene.stage.playerArrow->point.get(), scene.stage.startPoint);
    EXPECT_TRUE(scene.stage.playerArrow->gameObject().activeSelf()) << "it shows the way to the car";
    getIn();
    EXPECT_FALSE(scene.stage.playerArrow->gameObject().activeSelf());
    EXPECT_EQ(vehicleArrowPoint(), &stopObject(1)) << "the first stop is inactive";
    EXPECT_TRUE(scene.stage.task->updateArrow);
    // Moves the arrow to a point the task would not choose, since a second aiming at stop 1 would
    // otherwise look the same as none.
    scene.car.arrow->point = scene.stage.startPoint;
    getOut();
    getIn();
    EXPECT_EQ(vehicleArrowPoint(), scene.stage.startPoint) << "aimed once, at the first entry only";
}

TEST_F(DrivingTask, ActiveDestinationIsAimedAtFirstAndWithNothingActiveTheArrowKeepsItsPoint) {
    // Stop 0 and the destination are both active here, and the destination wins.
    build({{{{0, 0.8f, 30}}}, {0, 0.8f, 90}, true});
    getIn();
    EXPECT_EQ(vehicleArrowPoint(), scene.stage.destination);

    scene.stage.destination->SetActive(false);
    scene.stage.stops[0]->gameObject().SetActive(false);
    // With both candidates off, the start point serves as a mark that must survive the update.
    scene.car.arrow->point = scene.stage.startPoint;
    scene.stage.task->UpdateVehicleArrow();
    EXPECT_EQ(vehicleArrowPoint(), scene.stage.startPoint);
}

TEST_F(DrivingTask, StopThatRequiresGettingOutKeepsTheCarBrakedUntilThePlayerGetsOutAndIn) {
    build({{{{0, 0.8f, 30}}, {{0, 0.8f, 50}}}, {0, 0.8f, 90}, true});
    getIn();
    // The active destination took the arrow on entry, so it is set to the stop by hand; a wrong
    // re-aim would then show.
    scene.car.arrow->point = &stopObject(0);
    arriveAt(stopObject(0));
    EXPECT_EQ(scene.car.body->drag, 10.0f);
    EXPECT_FALSE(scene.stage.stops[0]->m_Particles->activeSelf());
    // Longer than the two seconds after which a stop that needs no exit lets the car go.
    wait(2.5f);
    EXPECT_EQ(scene.car.body->drag, 10.0f) << "still in the car: braked";
    EXPECT_EQ(vehicleArrowPoint(), &stopObject(0)) << "the arrow is not re-aimed";
    getOut();
    getIn();
    EXPECT_EQ(scene.car.body->drag, 0.05f) << "getting in again lets it go";
    EXPECT_EQ(stagesDone(), 0);
}

TEST_F(DrivingTask, GettingOutAtTheStopWithinTwoSecondsReleasesItAndSwitchesTheStopOff) {
    build({{{{0, 0.8f, 30}, true, false, false, true}}, {0, 0.8f, 90}, true});
    getIn();
    arriveAt(stopObject(0));
    getOut();
    // Just past the two seconds. The player is already out by then, so the brake is released
    // without a second entry, unlike in the test above.
    wait(2.1f);
    EXPECT_EQ(scene.car.body->drag, 0.05f);
    EXPECT_FALSE(stopObject(0).activeSelf()) << "disableAfter";
}

TEST_F(DrivingTask, FadeStopBlacksOutReleasesTheCarAfterTwoSecondsAndRevealsTheNextStop) {
    // Neither stop requires an exit, which selects the fade; the first also switches itself off
    // afterwards, and the second starts inactive.
    build({{{{0, 0.8f, 30}, false, false, false, true}, {{0, 0.8f, 50}, false, false, false, false, false}},
           {0, 0.8f, 90},
           false});
    getIn();
    EXPECT_EQ(vehicleArrowPoint(), &stopObject(0));
    arriveAt(stopObject(0));
    fw::Image& cover = *scene.stage.stops[0]->blackScreen;
    EXPECT_TRUE(cover.gameObject().activeSelf());
    EXPECT_EQ(cover.drawnAlpha(), 1.0f);
    EXPECT_FALSE(scene.carPanel->activeSelf());
    EXPECT_EQ(scene.car.body->drag, 10.0f);
    wait(2.0f);
    EXPECT_EQ(scene.car.body->drag, 0.05f) << "released after 2 s";
    EXPECT_TRUE(stopObject(1).activeSelf()) << "the next stop is revealed";
    EXPECT_EQ(vehicleArrowPoint(), &stopObject(1));
    // About three seconds after arrival the fade is half way; the wide bounds leave room for step
    // rounding.
    wait(1.0f);
    EXPECT_GT(cover.drawnAlpha(), 0.2f);
    EXPECT_LT(cover.drawnAlpha(), 0.8f) << "fading";
    // Brings the time since arrival to a little over four seconds, when the cover is gone, the
    // panel is back and the stop is off.
    wait(1.1f);
    EXPECT_FALSE(cover.gameObject().activeSelf());
    EXPECT_TRUE(scene.carPanel->activeSelf());
    EXPECT_FALSE(stopObject(0).activeSelf());
    // Both stops share one cover image, whose alpha the first fade has run down, so the second
    // fade has to set it back to 1.
    arriveAt(stopObject(1));
    EXPECT_TRUE(cover.gameObject().activeSelf());
    EXPECT_EQ(cover.drawnAlpha(), 1.0f) << "the next fade on the same cover starts black again";
}

TEST_F(DrivingTask, StopThatRevealsTheDestinationTurnsTheArrowToItAndTheDestinationEndsTheStage) {
    build({{{{0, 0.8f, 30}, false, false, true, false}}, {0, 0.8f, 90}, false});
    getIn();
    arriveAt(stopObject(0));
    // The destination appears on arrival, while the arrow turns to it only with the release two
    // seconds later.
    EXPECT_TRUE(scene.stage.destination->activeSelf());
    wait(2.1f);
    EXPECT_EQ(vehicleArrowPoint(), scene.stage.destination);
    // Lets the stop's fade finish first, so that the hidden panel checked below is the
    // destination's doing.
    wait(2.0f);
    arriveAt(*scene.stage.destination);
    EXPECT_EQ(stagesDone(), 1);
    EXPECT_EQ(scene.car.body->drag, 10.0f);
    EXPECT_FALSE(scene.carPanel->activeSelf());
    EXPECT_FALSE(scene.stage.destination->findChild("Marker")->activeSelf());

    arriveAt(stopObject(0));  // back out of the destination and in again
    arriveAt(*scene.stage.destination);
    EXPECT_EQ(stagesDone(), 1);
    EXPECT_FALSE(scene.level.gm->levelConcluded) << "the destination completes its stage once, not the level";
}

TEST_F(DrivingTask, StopMarkedAsTheEndCompletesTheStageWhenThePlayerGetsOutThere) {
    build({{{{0, 0.8f, 30}, true, true, false, false}}, {0, 0.8f, 90}, true});
    getIn();
    arriveAt(stopObject(0));
    // Well past the two second delay, so a completion driven by time alone would show up here.
    wait(3.0f);
    EXPECT_EQ(stagesDone(), 0) << "not while the player sits in the car";
    getOut();
    EXPECT_EQ(stagesDone(), 1);
    // The cleared flag is what the stop shows after completing, and the count stays at 1 during
    // the further wait.
    EXPECT_FALSE(scene.stage.stops[0]->markThisAsEnd);
    wait(3.0f);
    EXPECT_EQ(stagesDone(), 1) << "once";
}

TEST_F(DrivingTask, AnotherTagCrossingTheStopsAndTheDestinationChangesNothing) {
    build({{{{0, 0.8f, 30}, true, false, true, false}}, {0, 0.8f, 90}, false});
    arriveAt(stopObject(0), scene.bike);
    EXPECT_FALSE(scene.stage.stops[0]->isStopped);
    EXPECT_FALSE(scene.stage.destination->activeSelf());
    // Switched on by hand, because the bike did not make the stop reveal it and an inactive
    // destination could not be tested.
    scene.stage.destination->SetActive(true);
    arriveAt(*scene.stage.destination, scene.bike);
    EXPECT_EQ(stagesDone(), 0);
    // Nobody entered the car, so neither the braking 10 nor the released 0.05 was ever written.
    EXPECT_EQ(scene.car.body->drag, 0.0f);
}

TEST_F(DrivingTask, LeavingTheLastStopTurnsTheArrowToTheDestination) {
    build({{{{0, 0.8f, 30}}, {{0, 0.8f, 50}}}, {0, 0.8f, 90}, false});
    // Passing the stop just left makes the search prefer another active stop: leaving stop 1 gives
    // stop 0, and once that is off, the destination, although it was built inactive.
    scene.stage.task->UpdateVehicleArrow(&stopObject(1));
    EXPECT_EQ(vehicleArrowPoint(), &stopObject(0)) << "an earlier active stop comes first";
    stopObject(0).SetActive(false);
    scene.stage.task->UpdateVehicleArrow(&stopObject(1));
    EXPECT_EQ(vehicleArrowPoint(), scene.stage.destination) << "past the last stop: the destination";
    EXPECT_TRUE(stopObject(1).activeSelf()) << "the stop after the inactive first was switched on on the way";
}

}  // namespace
