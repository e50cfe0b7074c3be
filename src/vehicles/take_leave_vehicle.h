#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"
#include "race/person_cam_settings.h"

class Pointer;

namespace fw {
class ChaseCamera;
}

enum class VehicleType { CAR = 0, BIKE = 1 };

// Getting into and out of one car or bike. The character walking into the vehicle's trigger volume
// makes it the current vehicle and shows the enter button; entering hides the character and its
// joystick, shows the vehicle's control panel and turns the camera to the vehicle; the exit button,
// shown while the vehicle is (nearly) stopped, puts the character down at the entrance point again.
class TakeLeaveVehicle : public fw::Behaviour<TakeLeaveVehicle, "TakeLeaveVehicle"> {
public:
    static constexpr float kExitSpeed = 5.0f;  // km/h: the exit button shows below it

    VehicleType vehicleType = VehicleType::CAR;
    fw::Ref<fw::GameObject> EnterCarButton;
    fw::Ref<fw::GameObject> ExitCarButton;
    fw::Ref<fw::GameObject> Player;
    fw::Ref<fw::GameObject> m_Camera;  // chase camera and bike camera
    fw::Ref<fw::GameObject> JoyStick;
    fw::Ref<fw::GameObject> m_Enterance;
    std::vector<std::string> Tags;  // who may walk into the trigger volume
    PersonSpecCamSettings vehicleEnterCamSettings;
    PersonSpecCamSettings vehicleExitCamSettings;  // the character's framing, taken at start
    fw::Ref<fw::GameObject> m_RCCCanvas;
    fw::Ref<fw::GameObject> m_Particles;
    fw::Ref<fw::GameObject> m_BikeCanvas;
    fw::Ref<Pointer> arrow;
    bool driving = false;

    void DriveVehicle();
    void LeaveVehicle();
    void DriveCar();
    void DriveBike();
    void LeaveCar();
    void LeaveBike();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(fw::Collider& other) override;
    void OnTriggerExit(fw::Collider& other) override;
    static void describe(fw::Registry<TakeLeaveVehicle>& r);

private:
    bool mayEnter(const fw::GameObject& object) const;
    fw::ChaseCamera* chaseCamera() const;
    void frame(const PersonSpecCamSettings& settings, fw::GameObject* target) const;
    void restartChaseCamera() const;
    void setVehicleTrigger(bool enabled) const;
    void setCharacterBody(bool enabled) const;
    void putCharacterDown() const;
    void updateExitButton() const;
};
