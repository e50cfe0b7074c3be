#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/ref.h"
#include "platform/input/input.h"

class DriveToDestination;
class JoystickPilot;
class PartialStop;

namespace fw {
class GameObject;
class World;
}  // namespace fw

// How the bot plays a driving stage: it walks the character to the vehicle's door and gets in, then
// drives with the arrow keys at the stage's next target (the first stop not yet passed, else the
// destination), lets go of the throttle where a stop wants the driver out, gets out and in again,
// and drives on.
class DrivingPilot {
public:
    DrivingPilot(fw::World& world, JoystickPilot& walking) : world_(world), walking_(walking) {}

    // What the driver wants of the vehicle's door now.
    enum class Door { Neither, GetIn, GetOut };

    // Plays one frame; false while no driving stage runs, so the bot does what else it does.
    bool beforeFrame();
    Door door() const;

private:
    DriveToDestination* task() const;
    PartialStop* stopAroundVehicle(const DriveToDestination& drive) const;
    static bool among(const std::vector<fw::Ref<fw::GameObject>>& stops, const fw::GameObject& stop);
    const fw::GameObject* nextTarget(const DriveToDestination& drive) const;
    void drive(const DriveToDestination& drive);
    void steerTowards(const fw::GameObject& vehicle, const glm::vec3& point);
    void setKey(fw::KeyCode key, bool held);
    void releaseKeys();

    fw::World& world_;
    JoystickPilot& walking_;
    std::vector<fw::Ref<fw::GameObject>> passed_;    // stops the vehicle has been in
    std::vector<fw::Ref<fw::GameObject>> gotOutAt_;  // stops the driver got out at
    fw::Ref<fw::GameObject> outAt_;                  // the stop the driver wants out at now
    bool throttle_ = false;
    bool left_ = false;
    bool right_ = false;
};
