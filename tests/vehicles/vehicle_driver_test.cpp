/*
 * Runs the driving model for simulated seconds and checks what keys, panel buttons and body drag
 * do to a vehicle's speed and heading. Input counts only after the character has got in, so the
 * tests enter through the vehicle or the registry before they measure. Speeds are compared in km/h
 * with margins wide enough for drag and stepping. The last test attaches a sound source and a
 * driver figure, and follows both from the parked car through a drive and out again.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/rigidbody.h"
#include "vehicle_scene.h"
#include "vehicles/vehicle_driver.h"
#include "vehicles/vehicle_manager.h"

using namespace vehicles_test;

namespace {

void drive(fw::World& world, float seconds) {
    world.run(seconds, 50.0f);
}

TEST(VehicleDriver, KeysDriveTheCarOnlyWhileTheCharacterIsInIt) {
    fw::World world;
    const VehicleScene scene = buildVehicleScene(world);
    // The key stays down across the entry, so the same input is seen first to do nothing and then
    // to drive.
    world.input().pressKey(fw::KeyCode::UpArrow);
    drive(world, 1.0f);
    EXPECT_EQ(scene.car.object->transform.position(), glm::vec3(0, 0.8f, 10)) << "nobody in it";

    scene.car.take->DriveCar();
    drive(world, 1.0f);
    const glm::vec3 after = scene.car.object->transform.position();
    // From rest at 6 m/s2 the car covers about 3 m in one second, from z 10 to z 13; the bound of
    // 12 leaves a margin.
    EXPECT_GT(after.z, 12.0f);
    EXPECT_NEAR(after.y, 0.8f, 1e-4f) << "it keeps its height";
    // 6 m/s times 3.6 is 21.6 km/h; the tolerance of 1 takes up the small drag of a released car.
    EXPECT_NEAR(scene.car.kmh(), 6.0f * 3.6f, 1.0f) << "speed in km/h after a second at 6 m/s2";

    world.input().pressKey(fw::KeyCode::RightArrow);
    drive(world, 1.0f);
    // The car started out facing along z with no x part, so 0.3 means a turn of more than 17
    // degrees.
    EXPECT_GT(scene.car.object->transform.forward().x, 0.3f) << "steered right";
    world.input().releaseKey(fw::KeyCode::RightArrow);
    world.input().releaseKey(fw::KeyCode::UpArrow);
    world.input().pressKey(fw::KeyCode::DownArrow);
    // Two seconds have to cover both the braking from forward speed and the start of the
    // reversing.
    drive(world, 2.0f);
    EXPECT_LT(scene.car.driver->forwardSpeed(), 0.0f) << "braked to a stand, then reversing";
    world.input().releaseKey(fw::KeyCode::DownArrow);

    scene.car.take->LeaveCar();
    drive(world, 2.0f);
    // Exact zero: the car must come to rest and not merely creep ever more slowly.
    EXPECT_EQ(scene.car.kmh(), 0.0f) << "a car left alone rolls to a stand";
}

TEST(VehicleDriver, PanelButtonsHoldTheirControlForAMoment) {
    fw::World world;
    const VehicleScene scene = buildVehicleScene(world);
    scene.walkCharacterTo(world, {10, 0.6f, 8});
    scene.registry->EnterVehicle();
    // A press acts for a moment, so ten presses 0.2 s apart amount to about two seconds of
    // throttle.
    for (int press = 0; press < 10; ++press) {
        scene.bike.driver->Throttle();
        drive(world, 0.2f);
    }
    EXPECT_GT(scene.bike.kmh(), 20.0f);
    drive(world, 0.5f);
    // Taken after the last press has worn off, so the drop measured next comes from the brake and
    // not from lost throttle.
    const float coasting = scene.bike.kmh();
    scene.bike.driver->Brake();
    drive(world, 0.3f);
    // More than 10 km/h lost in 0.3 s is over 9 m/s2, far more than coasting would give.
    EXPECT_LT(scene.bike.kmh(), coasting - 10.0f);
}

TEST(VehicleDriver, DragOfTenBrakesEvenAtFullThrottleAndFiveHundredthsReleases) {
    fw::World world;
    const VehicleScene scene = buildVehicleScene(world);
    scene.car.take->DriveCar();
    world.input().pressKey(fw::KeyCode::UpArrow);
    drive(world, 3.0f);
    EXPECT_GT(scene.car.kmh(), 40.0f);
    // The value a stop writes to hold the car. The throttle key stays down, so the drag has to win
    // against full power.
    scene.car.body->drag = 10.0f;
    drive(world, 1.0f);
    EXPECT_LT(scene.car.kmh(), 5.0f) << "slow enough for the exit button";
    drive(world, 0.1f);
    EXPECT_TRUE(scene.exitButton->activeSelf());
    // Releasing needs no new key press: the throttle still held picks the car up again, which also
    // hides the exit button.
    scene.car.body->drag = 0.05f;
    drive(world, 2.0f);
    EXPECT_GT(scene.car.kmh(), 30.0f);
    EXPECT_FALSE(scene.exitButton->activeSelf());
}

}  // namespace

namespace {

// The car of a vehicle scene with an engine loop on its audio source and a driver figure.
struct HeardCar {
    // The scene is built, and has run one step, before the sound source and the figure are added,
    // so the driver component is older than both.
    explicit HeardCar(fw::World& world) : scene(buildVehicleScene(world)) {
        engine = &scene.car.object->addComponent<fw::AudioSource>();
        // The source is given the address of a member, so this object has to stay where it was
        // made.
        engine->clip = &loop;
        engine->loop = true;
        figure = &world.createObject("Driver", scene.car.object);
        figure->SetActive(false);
        scene.car.driver->driverFigure = figure;
    }
    // The name is what the last check counts in the audio system.
    fw::AudioClip loop{"engine_loop", 1.0f, ""};
    VehicleScene scene;
    fw::AudioSource* engine = nullptr;
    fw::GameObject* figure = nullptr;
};

}  // namespace

TEST(VehicleDriver, WhileDrivenTheEngineRunsHigherWithSpeedAndTheDriverShows) {
    fw::World world;
    HeardCar car(world);
    drive(world, 0.5f);
    EXPECT_FALSE(car.engine->isPlaying()) << "parked and empty";
    EXPECT_FALSE(car.figure->activeSelf());

    car.scene.car.take->DriveCar();
    drive(world, 0.1f);
    EXPECT_TRUE(car.engine->isPlaying());
    EXPECT_TRUE(car.figure->activeSelf());
    EXPECT_NEAR(car.engine->pitch, VehicleDriver::kIdlePitch, 0.01f) << "idling at a stand";
    world.input().pressKey(fw::KeyCode::UpArrow);
    drive(world, 1.0f);
    // Sampled after one second and compared after three, so the pitch has to follow the speed and
    // not just jump when the throttle opens.
    const float moving = car.engine->pitch;
    drive(world, 2.0f);
    EXPECT_GT(moving, VehicleDriver::kIdlePitch + 0.1f);
    EXPECT_GT(car.engine->pitch, moving + 0.1f) << "faster, higher";
    EXPECT_LE(car.engine->pitch, VehicleDriver::kTopPitch);
    world.input().releaseKey(fw::KeyCode::UpArrow);

    car.scene.car.take->LeaveCar();
    drive(world, 0.1f);
    EXPECT_FALSE(car.engine->isPlaying());
    EXPECT_FALSE(car.figure->activeSelf()) << "the walker is out on the road again";
    // The loop was started once and kept running; starting it again on each update would raise
    // this count.
    EXPECT_EQ(world.audio().count("engine_loop"), 1u) << "one start for one drive";
}
