/*
 * Builds the world that the vehicle tests share: a level with a player and camera, a car, a bike,
 * their buttons and panels, the registry and, on request, a driving stage. Construction runs from
 * the things others refer to towards those that refer to them, because the helpers copy pointers
 * out of the half filled scene. The wiring takes place inside world.construct, and one step
 * follows, so a test receives objects that have already started. The world owns everything made
 * here; the returned structures merely point into it and must not outlive it.
 */
#include "vehicle_scene.h"

#include "levelflow/pointer.h"
#include "platform/camera/chase_camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "vehicles/bike_camera.h"
#include "vehicles/bike_control.h"
#include "vehicles/drive_to_destination.h"
#include "vehicles/partial_stop.h"
#include "vehicles/rcc_car_controller_v3.h"
#include "vehicles/vehicle_destination.h"
#include "vehicles/vehicle_driver.h"
#include "vehicles/vehicle_manager.h"

namespace vehicles_test {
namespace {

fw::GameObject& hidden(fw::World& world, const std::string& name, fw::GameObject* parent = nullptr) {
    fw::GameObject& made = world.createObject(name, parent);
    made.SetActive(false);
    return made;
}

fw::BoxCollider& box(fw::GameObject& object, glm::vec3 size, bool trigger) {
    auto& collider = object.addComponent<fw::BoxCollider>();
    collider.size = size;
    collider.isTrigger = trigger;
    return collider;
}

// Reads the buttons, panels, player and camera out of the scene, so these must be set before the
// call. The result can be returned by value, as its pointers lead to objects in the world.
Vehicle vehicle(fw::World& world, const VehicleScene& scene, const std::string& name, VehicleType type,
                glm::vec3 position) {
    Vehicle made;
    made.object = &world.createObject(name);
    // The name doubles as the tag by which a driving stage tells its own vehicle from others.
    made.object->tag = name;
    made.object->transform.localPosition = position;
    // The larger box is a trigger that notices an approaching character, and it reaches beyond the
    // solid one.
    box(*made.object, {4, 2, 6}, true);
    // The solid box gets a child of its own, so that looking up the box collider on the vehicle
    // itself yields the trigger; the child repeats the tag, so either box identifies the vehicle.
    fw::GameObject& shell = world.createObject("Body", made.object);
    shell.tag = name;
    box(shell, {2, 1.2f, 4}, false);
    made.body = &made.object->addComponent<fw::Rigidbody>();
    // Nothing here builds a ground, so without this the vehicle would fall; it keeps the height it
    // is given.
    made.body->useGravity = false;
    made.body->freezeRotation = true;
    made.entrance = &world.createObject("Entrance", made.object);
    // Three units to the side, while a trigger box 4 wide reaches 2, so a character set down here
    // stands clear of it.
    made.entrance->transform.localPosition = {-3, -0.8f, 0};
    fw::GameObject& arrowObject = hidden(world, "Arrow", made.object);
    made.arrow = &arrowObject.addComponent<Pointer>();
    // The controller starts disabled, and entering the vehicle is what switches it on.
    if (type == VehicleType::CAR)
        made.object->addComponent<Dummy::RCC_CarControllerV3>().setEnabled(false);
    else
        made.object->addComponent<Dummy::BikeControl>().setEnabled(false);
    made.driver = &made.object->addComponent<VehicleDriver>();
    made.take = &made.object->addComponent<TakeLeaveVehicle>();
    TakeLeaveVehicle& take = *made.take;
    take.vehicleType = type;
    take.EnterCarButton = scene.enterButton;
    take.ExitCarButton = scene.exitButton;
    take.Player = scene.level.player;
    take.m_Camera = scene.level.camera;
    take.JoyStick = scene.level.joystick;
    take.m_Enterance = made.entrance;
    take.Tags = {"Player"};
    take.vehicleEnterCamSettings = {4.0f, 9.0f, 10.0f};
    take.m_RCCCanvas = scene.carPanel;
    take.m_BikeCanvas = scene.bikePanel;
    take.m_Particles = &world.createObject("Marker", made.object);
    return made;
}

PartialStop* stop(fw::World& world, fw::GameObject& stageObject, const StopDef& def, std::size_t index,
                  fw::Image& cover) {
    // Numbered names keep the stops of one stage apart; the position that follows is relative to
    // the stage object.
    fw::GameObject& object = world.createObject("Stop" + std::to_string(index), &stageObject);
    object.transform.localPosition = def.position;
    box(object, {8, 4, 4}, true);
    auto& made = object.addComponent<PartialStop>();
    made.requiresPlayerExit = def.requiresPlayerExit;
    made.markThisAsEnd = def.markThisAsEnd;
    made.enableFinalDestinationAfterThis = def.enableFinalDestinationAfterThis;
    made.disableAfter = def.disableAfter;
    made.blackScreen = &cover;
    made.m_Particles = &world.createObject("Marker", &object);
    // Done last, after the stop is fully wired, so an inactive stop is ready for use once it is
    // revealed.
    if (!def.active) object.SetActive(false);
    return &made;
}

// Needs a scene that already has its car and player: the task refers to the car and its arrow, and
// the player's arrow becomes a child of the player.
void drivingStage(fw::World& world, VehicleScene& scene, fw::GameObject& stageObject, const StageDef& def) {
    DrivingStage& made = scene.stage;
    made.task = &stageObject.addComponent<DriveToDestination>();
    DriveToDestination& task = *made.task;
    task.vehicle = scene.car.object;
    task.tag = "Car";
    task.prefabInstructions = "Drive to the harbour";
    made.startPoint = &world.createObject("StartPoint", &stageObject);
    // The same coordinates as the car, so the player's arrow leads the character to it.
    made.startPoint->transform.localPosition = {0, 0.8f, 10};
    task.StartPoint = made.startPoint;
    task.vehicleParticles = &hidden(world, "CarMarker", &stageObject);
    // One cover serves all stops of the stage, so each fade finds it as the one before left it.
    fw::GameObject& cover = hidden(world, "StopCover");
    fw::Image& coverImage = cover.addComponent<fw::Image>();
    for (std::size_t i = 0; i < def.stops.size(); ++i) {
        made.stops.push_back(stop(world, stageObject, def.stops[i], i, coverImage));
        // Filled in step with the list above, so an index names the same stop for the test and for
        // the task.
        task.partialStops.push_back(&made.stops.back()->gameObject());
    }
    made.destination = &world.createObject("Destination", &stageObject);
    made.destination->transform.localPosition = def.destination;
    box(*made.destination, {8, 4, 4}, true);
    made.destination->addComponent<VehicleDestination>().particle =
        &world.createObject("Marker", made.destination);
    // An inactive destination has to be switched on later, by a stop that reveals it or by the
    // test.
    if (!def.destinationActive) made.destination->SetActive(false);
    task.endPoint = made.destination;
    made.playerArrow = &world.createObject("PlayerArrow", scene.level.player).addComponent<Pointer>();
    task.playerArrow = made.playerArrow;
    task.vehicleArrow = scene.car.arrow;
}

}  // namespace

// Tells the vehicles apart by the controller they carry, and takes one without the car's
// controller to be a bike.
float Vehicle::kmh() const {
    if (const auto* carController = object->getComponent<Dummy::RCC_CarControllerV3>())
        return carController->speed;
    return object->getComponent<Dummy::BikeControl>()->speed;
}

// Sets the character down at the position without crossing the way there, then runs three steps
// for the trigger and the button to respond.
void VehicleScene::walkCharacterTo(fw::World& world, glm::vec3 position) const {
    level.player->transform.setPosition(position);
    for (int i = 0; i < 3; ++i) world.step(kStep);
}

// Without a stage definition the vehicles stand in a level that has no driving task.
VehicleScene buildVehicleScene(fw::World& world, const StageDef* stage) {
    VehicleScene scene;
    fw::GameObject* stageObject = nullptr;
    scene.level =
        levelflow_test::buildLevelScene(world, {{1, 2}}, [&](LevelManager& level, fw::GameObject& object) {
            level.startWait = 1000;  // the start pop-up and its pause stay out of the way
            // Caught while the level is being built, because the driving stage is attached to this
            // object further down.
            stageObject = object.findChild("Stage0");
        });
    world.construct([&] {
        fw::GameObject& player = *scene.level.player;
        player.tag = "Player";
        player.addComponent<fw::CapsuleCollider>();
        player.addComponent<fw::CharacterController>();
        // This framing of 2, 5 and 0 is what the vehicles take as the one to restore when the
        // character gets out.
        scene.level.chase->height = 2.0f;
        scene.level.chase->distance = 5.0f;
        scene.level.chase->Angle = 0.0f;
        scene.level.camera->addComponent<Dummy::BikeCamera>().setEnabled(false);
        scene.enterButton = &hidden(world, "EnterButton");
        scene.exitButton = &hidden(world, "ExitButton");
        scene.carPanel = &hidden(world, "CarPanel");
        scene.bikePanel = &hidden(world, "BikePanel");
        // Has to follow the buttons and panels, whose pointers are copied into the vehicle.
        scene.car = vehicle(world, scene, "Car", VehicleType::CAR, {0, 0.8f, 10});
        scene.bike = vehicle(world, scene, "Bike", VehicleType::BIKE, {10, 0.6f, 10});
        scene.registry = &world.createObject("VehicleManager").addComponent<VehicleManager>();
        // The order fixes the indices the tests rely on: 0 is the car and 1 the bike.
        scene.registry->vehicles = {scene.car.object, scene.bike.object};
        if (stage) drivingStage(world, scene, *stageObject, *stage);
    });
    // Lets the components start before a test looks at them or changes their settings.
    world.step(kStep);
    return scene;
}

}  // namespace vehicles_test
