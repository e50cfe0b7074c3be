/*
 * Switches the scene between a walking character and a driven vehicle. A collider with an allowed
 * tag registers the vehicle and brings up the enter button; DriveVehicle and LeaveVehicle then
 * pick the car or bike routine by vehicleType. Those routines swap panel, camera, character and
 * trigger together and set driving last. That flag lets Update manage the exit button and tells
 * DriveToDestination whether the vehicle is in use. Start has to store the character's camera
 * framing before the first car ride overwrites it.
 */
#include "vehicles/take_leave_vehicle.h"

#include <algorithm>

#include "levelflow/interaction_game_manager.h"
#include "levelflow/pointer.h"
#include "platform/audio/audio_system.h"
#include "platform/camera/chase_camera.h"
#include "platform/core/scene_switches.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/world/world.h"
#include "vehicles/bike_camera.h"
#include "vehicles/bike_control.h"
#include "vehicles/rcc_car_controller_v3.h"
#include "vehicles/vehicle_manager.h"

using fw::setActive;

namespace {

// Same value as DriveToDestination::kReleasedDrag; DriveCar uses it to undo the drag of 10 that a
// driving stage applies as a brake.
constexpr float kReleasedDrag = 0.05f;

// Switches one component and leaves its object's active state alone; a missing object or component
// is skipped.
template <class T>
void enableOn(const fw::Ref<fw::GameObject>& object, bool enabled) {
    if (const fw::GameObject* holder = object.get()) {
        if (T* component = holder->getComponent<T>()) component->setEnabled(enabled);
    }
}

}  // namespace

void TakeLeaveVehicle::describe(fw::Registry<TakeLeaveVehicle>& r) {
    using T = TakeLeaveVehicle;
    r.field("vehicleType", &T::vehicleType);
    r.field("EnterCarButton", &T::EnterCarButton);
    r.field("ExitCarButton", &T::ExitCarButton);
    r.field("Player", &T::Player);
    r.field("m_Camera", &T::m_Camera);
    r.field("JoyStick", &T::JoyStick);
    r.field("m_Enterance", &T::m_Enterance);
    r.field("Tags", &T::Tags);
    r.field("vehicleEnterCamSettings", &T::vehicleEnterCamSettings);
    r.field("m_RCCCanvas", &T::m_RCCCanvas);
    r.field("m_Particles", &T::m_Particles);
    r.field("m_BikeCanvas", &T::m_BikeCanvas);
    r.field("arrow", &T::arrow);
    r.operation("DriveVehicle", &T::DriveVehicle);
    r.operation("LeaveVehicle", &T::LeaveVehicle);
}

void TakeLeaveVehicle::Start() {
    // The arrow may start hidden: it is shown only while the car is driven.
    if (!arrow) arrow = getComponentInChildren<Pointer>(true);
    // The framing is copied from the game manager's player camera; without one,
    // vehicleExitCamSettings keeps the values it already had.
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    const fw::GameObject* levelCamera = manager ? manager->playerCamera.get() : nullptr;
    if (const fw::ChaseCamera* chase = levelCamera ? levelCamera->getComponent<fw::ChaseCamera>() : nullptr) {
        vehicleExitCamSettings.height = chase->height;
        vehicleExitCamSettings.distance = chase->distance;
        vehicleExitCamSettings.angle = chase->Angle;
    }
}

void TakeLeaveVehicle::Update() {
    updateExitButton();
}

void TakeLeaveVehicle::updateExitButton() const {
    // Without this check a parked bike, at speed 0, would bring the exit button back in the Update
    // after LeaveBike.
    if (!driving) return;
    float speed = 0.0f;
    bool mayShow = false;
    if (vehicleType == VehicleType::CAR) {
        const auto* car = getComponent<Dummy::RCC_CarControllerV3>();
        if (!car) return;
        speed = car->speed;
        mayShow = car->enabled();
    } else if (vehicleType == VehicleType::BIKE) {
        const auto* bike = getComponent<Dummy::BikeControl>();
        if (!bike) return;
        speed = bike->speed;
        mayShow = speed >= 0.0f && speed <= kExitSpeed;
    } else {
        return;
    }
    // The limit itself counts as too fast: a car at 5 km/h loses the button, and at 4.9 it gets it
    // if its controller is enabled. A bike at -1 fits neither branch, so its button stays as it
    // was.
    if (speed >= kExitSpeed)
        setActive(ExitCarButton, false);
    else if (mayShow)
        setActive(ExitCarButton, true);
}

// Tags must match exactly; an empty list admits nobody.
bool TakeLeaveVehicle::mayEnter(const fw::GameObject& object) const {
    return std::find(Tags.begin(), Tags.end(), object.tag) != Tags.end();
}

void TakeLeaveVehicle::OnTriggerEnter(fw::Collider& other) {
    if (!mayEnter(other.gameObject())) return;
    // Registered before the button appears, so by the time it can be pressed this is already the
    // current vehicle.
    if (VehicleManager* registry = VehicleManager::instance.get()) registry->SetCurrentVehicle(&gameObject());
    setActive(EnterCarButton, true);
}

void TakeLeaveVehicle::OnTriggerExit(fw::Collider& other) {
    if (mayEnter(other.gameObject())) setActive(EnterCarButton, false);
}

void TakeLeaveVehicle::DriveVehicle() {
    if (vehicleType == VehicleType::CAR)
        DriveCar();
    else if (vehicleType == VehicleType::BIKE)
        DriveBike();
}

void TakeLeaveVehicle::LeaveVehicle() {
    if (vehicleType == VehicleType::CAR)
        LeaveCar();
    else if (vehicleType == VehicleType::BIKE)
        LeaveBike();
}

fw::ChaseCamera* TakeLeaveVehicle::chaseCamera() const {
    const fw::GameObject* camera = m_Camera.get();
    return camera ? camera->getComponent<fw::ChaseCamera>() : nullptr;
}

void TakeLeaveVehicle::frame(const PersonSpecCamSettings& settings, fw::GameObject* target) const {
    fw::ChaseCamera* chase = chaseCamera();
    if (!chase) return;
    chase->distance = settings.distance;
    chase->height = settings.height;
    chase->Angle = settings.angle;
    chase->target = target;
}

// Going off and on makes even an enabled camera pass through a disable and an enable, and leaves
// it enabled whatever its state was. Callers run frame first, so it restarts with the new framing
// and target.
void TakeLeaveVehicle::restartChaseCamera() const {
    if (fw::ChaseCamera* chase = chaseCamera()) {
        chase->setEnabled(false);
        chase->setEnabled(true);
    }
}

void TakeLeaveVehicle::setVehicleTrigger(bool enabled) const {
    if (auto* box = getComponent<fw::BoxCollider>()) box->setEnabled(enabled);
}

void TakeLeaveVehicle::setCharacterBody(bool enabled) const {
    enableOn<fw::CapsuleCollider>(Player, enabled);
    enableOn<fw::CharacterController>(Player, enabled);
}

void TakeLeaveVehicle::putCharacterDown() const {
    fw::GameObject* character = Player.get();
    if (!character) return;
    // Moved before it is shown, so the character does not appear at its old place first. Without
    // an entrance it is shown where it is.
    if (const fw::GameObject* entrance = m_Enterance.get())
        character->transform.setPosition(entrance->transform.position());
    character->SetActive(true);
}

void TakeLeaveVehicle::DriveCar() {
    world().audio().playCue("car_door");
    // Hidden directly, because the trigger goes off next and hiding the button should not depend
    // on an exit event.
    setActive(EnterCarButton, false);
    setVehicleTrigger(false);
    // A driving stage may have left the car braked; without this reset it would set off against a
    // drag of 10.
    if (auto* body = getComponent<fw::Rigidbody>()) body->drag = kReleasedDrag;
    if (auto* car = getComponent<Dummy::RCC_CarControllerV3>()) car->setEnabled(true);
    setActive(ExitCarButton, true);
    setActive(JoyStick, false);
    setActive(Player, false);
    if (Pointer* guide = arrow.get()) guide->gameObject().SetActive(true);
    setActive(m_RCCCanvas, true);
    frame(vehicleEnterCamSettings, &gameObject());
    setActive(m_Particles, false);
    restartChaseCamera();
    driving = true;
}

void TakeLeaveVehicle::DriveBike() {
    setActive(EnterCarButton, false);
    setVehicleTrigger(false);
    setCharacterBody(false);
    auto* bike = getComponent<Dummy::BikeControl>();
    if (bike) bike->setEnabled(true);
    setActive(Player, false);
    if (bike) bike->activeControl = true;
    setActive(ExitCarButton, true);
    setActive(JoyStick, false);
    setActive(m_Particles, false);
    enableOn<Dummy::BikeCamera>(m_Camera, true);
    // The bike camera sits on the same object and takes over the view, so the chase camera is
    // switched off here, not aimed at the bike as it is for a car.
    if (fw::ChaseCamera* chase = chaseCamera()) chase->setEnabled(false);
    setActive(m_BikeCanvas, true);
    driving = true;
}

void TakeLeaveVehicle::LeaveCar() {
    world().audio().playCue("car_door");
    setVehicleTrigger(true);
    if (auto* car = getComponent<Dummy::RCC_CarControllerV3>()) car->setEnabled(false);
    setActive(ExitCarButton, false);
    if (Pointer* guide = arrow.get()) guide->gameObject().SetActive(false);
    putCharacterDown();
    setActive(JoyStick, true);
    setActive(m_RCCCanvas, false);
    // The framing saved in Start replaces the vehicle's; the restart has to come after it.
    frame(vehicleExitCamSettings, Player.get());
    restartChaseCamera();
    driving = false;
}

void TakeLeaveVehicle::LeaveBike() {
    // The character is moved while its collider and controller are still off; setCharacterBody
    // turns them on again further down.
    putCharacterDown();
    setVehicleTrigger(true);
    setActive(ExitCarButton, false);
    frame(vehicleExitCamSettings, Player.get());
    // Enabled only after frame, so the chase camera comes back already set to follow the
    // character.
    if (fw::ChaseCamera* chase = chaseCamera()) chase->setEnabled(true);
    enableOn<Dummy::BikeCamera>(m_Camera, false);
    setCharacterBody(true);
    setActive(JoyStick, true);
    setActive(m_BikeCanvas, false);
    driving = false;
}
