/*
 * Checks how a character gets into and out of a car or a bike, and how the registry decides which
 * vehicle the buttons mean. The character is placed inside a vehicle's trigger volume, which shows
 * the enter button and makes that vehicle the registry's current index; entering and leaving then
 * go through the registry. The tests compare both sides of the exchange: player, joystick, panels,
 * buttons, colliders, controllers and camera. State is read after a world step, since parts of the
 * switch show up only then. The last tests leave the driving aside and cover the registry's list,
 * its handling of duplicates and its separation between worlds.
 */
#include <gtest/gtest.h>

#include "levelflow/pointer.h"
#include "platform/camera/chase_camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "vehicle_scene.h"
#include "vehicles/bike_camera.h"
#include "vehicles/bike_control.h"
#include "vehicles/rcc_car_controller_v3.h"
#include "vehicles/vehicle_driver.h"
#include "vehicles/vehicle_manager.h"

using namespace vehicles_test;

namespace {

// Compares exactly, because a framing is expected to be taken over as it stands and not eased
// towards.
void framedAs(const fw::ChaseCamera& chase, const PersonSpecCamSettings& framing) {
    EXPECT_EQ(chase.height, framing.height);
    EXPECT_EQ(chase.distance, framing.distance);
    EXPECT_EQ(chase.Angle, framing.angle);
}

TEST(TakeLeaveVehicle, CharacterWalksUpEntersAndLeavesTheCar) {
    fw::World world;
    const VehicleScene scene = buildVehicleScene(world);
    const TakeLeaveVehicle& car = *scene.car.take;
    // The builder sets the chase camera's distance to 5 and never fills in the exit settings, so
    // this value must have been read from the camera.
    EXPECT_EQ(car.vehicleExitCamSettings.distance, 5.0f) << "the character's framing, taken at start";
    // The builder does not assign this field either; the search has to find a child that is
    // inactive.
    EXPECT_EQ(car.arrow.get(), scene.car.arrow) << "the hidden arrow among the car's children";

    // The car stands at z 10 and its trigger box is 6 long, so z 8 lies inside the volume.
    scene.walkCharacterTo(world, {0, 0.8f, 8});
    EXPECT_TRUE(scene.enterButton->activeSelf());
    EXPECT_EQ(scene.registry->current, 0);
    scene.registry->EnterVehicle();
    world.step(kStep);
    EXPECT_TRUE(car.driving);
    EXPECT_FALSE(scene.enterButton->activeSelf());
    EXPECT_TRUE(scene.exitButton->activeSelf());
    EXPECT_FALSE(scene.level.player->activeSelf());
    EXPECT_FALSE(scene.level.joystick->activeSelf());
    EXPECT_TRUE(scene.carPanel->activeSelf());
    EXPECT_TRUE(scene.car.arrow->gameObject().activeSelf());
    EXPECT_FALSE(scene.car.take->m_Particles->activeSelf());
    // This is the trigger on the car's root object; the solid box sits on a child and is not what
    // is looked up here. With the trigger off, the car offers no entry while it is driven.
    EXPECT_FALSE(scene.car.object->getComponent<fw::BoxCollider>()->enabled());
    EXPECT_TRUE(scene.car.object->getComponent<Dummy::RCC_CarControllerV3>()->enabled());
    EXPECT_EQ(scene.car.body->drag, 0.05f);
    EXPECT_EQ(scene.level.chase->target.get(), scene.car.object);
    framedAs(*scene.level.chase, car.vehicleEnterCamSettings);

    scene.registry->LeaveVehicle();
    world.step(kStep);
    EXPECT_FALSE(car.driving);
    EXPECT_TRUE(scene.level.player->activeSelf());
    // The car has not been given any throttle, so its entrance is still where the builder put it.
    EXPECT_EQ(scene.level.player->transform.position(), scene.car.entrance->transform.position());
    EXPECT_TRUE(scene.level.joystick->activeSelf());
    EXPECT_FALSE(scene.exitButton->activeSelf());
    EXPECT_FALSE(scene.carPanel->activeSelf());
    EXPECT_FALSE(scene.car.arrow->gameObject().activeSelf());
    EXPECT_TRUE(scene.car.object->getComponent<fw::BoxCollider>()->enabled());
    EXPECT_FALSE(scene.car.object->getComponent<Dummy::RCC_CarControllerV3>()->enabled());
    EXPECT_EQ(scene.level.chase->target.get(), scene.level.player);
    EXPECT_TRUE(scene.level.chase->enabled());
    framedAs(*scene.level.chase, car.vehicleExitCamSettings);
    // Shows that the trigger works again after a full round, not just that it is enabled.
    scene.walkCharacterTo(world, {0, 0.8f, 8});
    EXPECT_TRUE(scene.enterButton->activeSelf()) << "the car's volume takes the character again";
}

TEST(TakeLeaveVehicle, RidingTheBikeSwitchesToTheBikeCameraAndBack) {
    fw::World world;
    const VehicleScene scene = buildVehicleScene(world);
    scene.walkCharacterTo(world, {10, 0.6f, 8});
    // The bike is the second entry in the registry's list.
    EXPECT_EQ(scene.registry->current, 1);
    scene.registry->EnterVehicle();
    world.step(kStep);
    const auto& bike = *scene.bike.object->getComponent<Dummy::BikeControl>();
    auto& bikeCamera = *scene.level.camera->getComponent<Dummy::BikeCamera>();
    EXPECT_TRUE(bike.enabled());
    EXPECT_TRUE(bike.activeControl);
    EXPECT_TRUE(bikeCamera.enabled());
    // The two cameras sit on the same camera object, so the chase camera has to yield while the
    // bike camera runs.
    EXPECT_FALSE(scene.level.chase->enabled());
    EXPECT_TRUE(scene.bikePanel->activeSelf());
    EXPECT_FALSE(scene.carPanel->activeSelf());
    EXPECT_TRUE(scene.exitButton->activeSelf());
    // On the bike the character's own collision and movement are switched off, and leaving must
    // bring both back.
    EXPECT_FALSE(scene.level.player->getComponent<fw::CapsuleCollider>()->enabled());
    EXPECT_FALSE(scene.level.player->getComponent<fw::CharacterController>()->enabled());
    // The expected place is worked out from the bike's transform with the entry framing of 4, 9
    // and 10 that the builder gave it.
    const glm::vec3 behindBike =
        fw::ChaseCamera::framePosition(scene.bike.object->transform, 4.0f, 9.0f, 10.0f);
    EXPECT_LT(glm::distance(scene.level.camera->transform.position(), behindBike), 1e-4f)
        << "filmed from behind";

    scene.registry->LeaveVehicle();
    world.step(kStep);
    EXPECT_TRUE(scene.level.chase->enabled());
    EXPECT_FALSE(bikeCamera.enabled());
    EXPECT_EQ(scene.level.chase->target.get(), scene.level.player);
    EXPECT_TRUE(scene.level.player->getComponent<fw::CapsuleCollider>()->enabled());
    EXPECT_TRUE(scene.level.player->getComponent<fw::CharacterController>()->enabled());
    EXPECT_TRUE(scene.level.joystick->activeSelf());
    EXPECT_FALSE(scene.bikePanel->activeSelf());
    // The car differs: its controller is disabled again on leaving.
    EXPECT_TRUE(bike.enabled() && bike.activeControl) << "leaving a bike leaves its controller on";
}

TEST(TakeLeaveVehicle, EnterButtonEntersTheVehicleApproachedLast) {
    fw::World world;
    const VehicleScene scene = buildVehicleScene(world);
    scene.walkCharacterTo(world, {0, 0.8f, 8});
    // The second approach moves the registry's index from 0 to 1, and the button follows the
    // index.
    scene.walkCharacterTo(world, {10, 0.6f, 8});
    scene.registry->EnterVehicle();
    EXPECT_TRUE(scene.bike.take->driving);
    EXPECT_FALSE(scene.car.take->driving);
}

TEST(TakeLeaveVehicle, OnlyTheListedTagsShowTheEnterButton) {
    fw::World world;
    const VehicleScene scene = buildVehicleScene(world);
    // Changed before the approach, so the tag is already wrong when the character enters the
    // volume.
    scene.level.player->tag = "Stranger";
    scene.walkCharacterTo(world, {0, 0.8f, 8});
    EXPECT_FALSE(scene.enterButton->activeSelf());
    scene.level.player->tag = "Player";
    // The character first goes far outside, so that the next approach is a fresh entry with the
    // listed tag.
    scene.walkCharacterTo(world, {0, 0.8f, -20});
    scene.walkCharacterTo(world, {0, 0.8f, 8});
    EXPECT_TRUE(scene.enterButton->activeSelf());
    scene.walkCharacterTo(world, {0, 0.8f, -20});
    EXPECT_FALSE(scene.enterButton->activeSelf()) << "walking away hides it";
}

TEST(TakeLeaveVehicle, ExitButtonShowsOnlyBelowFiveKilometresAnHour) {
    struct Case {
        float speed;
        bool shown;
    };
    for (const bool bike : {false, true}) {
        // The middle case pins the limit itself: at exactly 5 the button stays hidden, so the
        // comparison is strict.
        for (const Case c : {Case{7.0f, false}, Case{5.0f, false}, Case{4.0f, true}}) {
            // Each of the six combinations gets its own world, so no button state carries over
            // from the case before.
            fw::World world;
            const VehicleScene scene = buildVehicleScene(world);
            const Vehicle& v = bike ? scene.bike : scene.car;
            v.take->DriveVehicle();
            v.driver->setEnabled(false);  // the speed is set by hand here
            if (bike)
                v.object->getComponent<Dummy::BikeControl>()->speed = c.speed;
            else
                v.object->getComponent<Dummy::RCC_CarControllerV3>()->speed = c.speed;
            world.step(kStep);
            EXPECT_EQ(scene.exitButton->activeSelf(), c.shown) << (bike ? "bike " : "car ") << c.speed;
        }
    }
}

TEST(TakeLeaveVehicle, UnknownVehicleTypeIgnoresTheButtons) {
    fw::World world;
    const VehicleScene scene = buildVehicleScene(world);
    // A value that is neither a car nor a bike; it is set after the build, so the vehicle has
    // already started as a car.
    scene.car.take->vehicleType = static_cast<VehicleType>(2);
    scene.walkCharacterTo(world, {0, 0.8f, 8});
    scene.registry->EnterVehicle();
    world.step(kStep);
    EXPECT_FALSE(scene.car.take->driving);
    EXPECT_TRUE(scene.level.player->activeSelf());
    // Leaving must be ignored as well, without disturbing the character who never got in.
    scene.registry->LeaveVehicle();
    EXPECT_TRUE(scene.level.joystick->activeSelf());
}

TEST(VehicleManager, SecondRegistryDestroysItsOwnObjectAndTheLastEqualEntryCounts) {
    fw::World world;
    const VehicleScene scene = buildVehicleScene(world);
    fw::GameObject& second = world.createObject("SecondRegistry");
    second.addComponent<VehicleManager>();
    world.step(kStep);
    // The whole object goes, not just its duplicate component, and the instance still names the
    // first registry.
    EXPECT_EQ(world.find("SecondRegistry"), nullptr);
    EXPECT_EQ(VehicleManager::instance.get(), scene.registry);

    // The car stands at index 0 and again at 2; the search keeps the last match, so the result is
    // 2.
    scene.registry->vehicles = {scene.car.object, scene.bike.object, scene.car.object};
    scene.registry->SetCurrentVehicle(scene.car.object);
    EXPECT_EQ(scene.registry->current, 2);
    fw::GameObject& elsewhere = world.createObject("NotAVehicle");
    // An object missing from the list leaves the index at 2 instead of resetting it.
    scene.registry->SetCurrentVehicle(&elsewhere);
    EXPECT_EQ(scene.registry->current, 2) << "unchanged";
}

// The enter and exit buttons do nothing while the registry's choice names no vehicle: an index out of
// the list either way, an empty entry, or an object that is no vehicle; a null approach keeps the choice.
TEST(VehicleManager, ButtonsWithoutAChosenVehicleDoNothing) {
    // With four entries, -1 and 5 fall outside the list, 2 is the empty entry and 3 is the crate,
    // which has no vehicle component.
    for (const int current : {-1, 2, 5, 3}) {
        SCOPED_TRACE(current);
        fw::World world;
        const VehicleScene scene = buildVehicleScene(world);
        fw::GameObject& notAVehicle = world.createObject("Crate");
        scene.registry->vehicles = {scene.car.object, scene.bike.object, fw::Ref<fw::GameObject>(), &notAVehicle};
        scene.registry->current = current;
        // Comes after the index is set, and must not match the empty entry at 2: with current at
        // -1 the choice stays -1.
        scene.registry->SetCurrentVehicle(fw::Ref<fw::GameObject>());
        EXPECT_EQ(scene.registry->current, current) << "a null vehicle changes nothing";
        scene.registry->EnterVehicle();
        world.step(kStep);
        EXPECT_FALSE(scene.car.take->driving);
        EXPECT_FALSE(scene.bike.take->driving);
        EXPECT_TRUE(scene.level.player->activeSelf());
        scene.registry->LeaveVehicle();
        world.step(kStep);
        EXPECT_TRUE(scene.level.player->activeSelf());
    }
}

// Each world has its own registry: the second world's is not taken for a duplicate of the first's, and
// approaching a vehicle in one world moves only that world's choice.
TEST(VehicleManager, TwoWorldsSideBySideEachKeepTheirOwnRegistry) {
    fw::World first;
    const VehicleScene inFirst = buildVehicleScene(first);
    fw::World second;
    const VehicleScene inSecond = buildVehicleScene(second);
    first.step(kStep);
    second.step(kStep);
    // An assertion that stops the test, because the registry pointers used below would be of no
    // use if an object had been destroyed.
    ASSERT_NE(second.find("VehicleManager"), nullptr) << "the second world kept its registry";
    ASSERT_NE(first.find("VehicleManager"), nullptr);

    // Steps the first world alone; the second keeps index 0, its car, while the first moves to 1,
    // its bike.
    inFirst.walkCharacterTo(first, {10, 0.6f, 8});
    EXPECT_EQ(inFirst.registry->current, 1);
    EXPECT_EQ(inSecond.registry->current, 0) << "the other world's choice is untouched";
}

}  // namespace
