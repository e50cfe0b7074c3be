#pragma once

#include <string>

#include "levelflow/level_scene.h"
#include "platform/world/world.h"
#include "vehicles/take_leave_vehicle.h"

class DriveToDestination;
class PartialStop;
class VehicleDestination;
class VehicleDriver;
class VehicleManager;
class Pointer;

namespace fw {
class Rigidbody;
}

// A level scene (from the level flow's tests) with a walking character, a car and a bike, the HUD's
// one pair of enter and exit buttons and the two control panels; optionally a driving stage.
namespace vehicles_test {

constexpr float kStep = 0.02f;

struct Vehicle {
    fw::GameObject* object = nullptr;
    TakeLeaveVehicle* take = nullptr;
    VehicleDriver* driver = nullptr;
    fw::Rigidbody* body = nullptr;
    fw::GameObject* entrance = nullptr;
    Pointer* arrow = nullptr;
    float kmh() const;
};

struct DrivingStage {
    DriveToDestination* task = nullptr;
    fw::GameObject* startPoint = nullptr;
    std::vector<PartialStop*> stops;
    fw::GameObject* destination = nullptr;
    Pointer* playerArrow = nullptr;
};

struct VehicleScene {
    levelflow_test::LevelScene level;
    fw::GameObject* enterButton = nullptr;
    fw::GameObject* exitButton = nullptr;
    fw::GameObject* carPanel = nullptr;
    fw::GameObject* bikePanel = nullptr;
    VehicleManager* registry = nullptr;
    Vehicle car;
    Vehicle bike;
    DrivingStage stage;

    // Puts the character somewhere (it is a capsule with a character controller) and runs a few steps.
    void walkCharacterTo(fw::World& world, glm::vec3 position) const;
};

struct StopDef {
    glm::vec3 position;
    bool requiresPlayerExit = true;
    bool markThisAsEnd = false;
    bool enableFinalDestinationAfterThis = false;
    bool disableAfter = false;
    bool active = true;
};

struct StageDef {
    std::vector<StopDef> stops;
    glm::vec3 destination{0, 0, 90};
    bool destinationActive = true;
};

// Car at (0, 0.8, 10) facing +z, bike at (10, 0.6, 10); the character at (0, 0, 0). With a stage,
// the level's first stage holds the driving task for the car.
VehicleScene buildVehicleScene(fw::World& world, const StageDef* stage = nullptr);

}  // namespace vehicles_test
