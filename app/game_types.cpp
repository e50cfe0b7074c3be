/*
 * Fills a type registry with the engine's and the game's component types and hands out one shared
 * registry filled that way. registerGameTypes() runs the engine and advertising lists kept here,
 * then the registration function of each game area, all adding to the registry passed in by
 * reference. gameTypes() does this on its first call and returns the same constant registry from
 * then on; GameSession sets it on its world, and the level playtest loads its content with it.
 */
#include "game_types.h"

#include "ads/allads.h"
#include "ads/mainmenus.h"
#include "ads/user_consent_seting.h"
#include "characters/characters_types.h"
#include "dialogue/dialogue_types.h"
#include "frontend/frontend_types.h"
#include "levelflow/levelflow_types.h"
#include "levelflow/tour_types.h"
#include "platform/ads/rewarded_video_button.h"
#include "platform/animation/animator.h"
#include "platform/animation/ik_skeleton.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/scene_music.h"
#include "platform/audio/sound_trigger.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_shake.h"
#include "platform/camera/chase_camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/walkable_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/reflect/type_registry.h"
#include "platform/render/bubbles.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/wake.h"
#include "platform/render/water_surface.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
#include "race/race_types.h"
#include "tasks/tasks_types.h"
#include "vehicles/vehicles_types.h"

namespace {

// Nothing here discovers types by itself: a new engine component is registered only once it has
// its own line here, along with the include that declares it.
void registerEngineTypes(fw::TypeRegistry& types) {
    types.add<fw::Text>();
    types.add<fw::Image>();
    types.add<fw::Button>();
    types.add<fw::Joystick>();
    types.add<fw::Canvas>();
    types.add<fw::AudioSource>();
    types.add<fw::SceneMusic>();
    types.add<fw::SoundTrigger>();
    types.add<fw::Animator>();
    types.add<fw::IKSkeleton>();
    types.add<fw::ChaseCamera>();
    types.add<fw::CameraShake>();
    types.add<fw::VirtualCamera>();
    types.add<fw::CameraBrain>();
    types.add<fw::NavMeshAgent>();
    types.add<fw::WalkableSurface>();
    types.add<fw::BoxCollider>();
    types.add<fw::CapsuleCollider>();
    types.add<fw::SphereCollider>();
    types.add<fw::CharacterController>();
    types.add<fw::Rigidbody>();
    types.add<fw::MeshRenderer>();
    types.add<fw::Camera>();
    types.add<fw::Light>();
    types.add<fw::ParticleSystem>();
    types.add<fw::WaterSurface>();
    types.add<fw::Bubbles>();
    types.add<fw::Wake>();
    types.add<fw::RewardedVideoButton>();
}

// The advertising layer has no registration function of its own.
void registerAdsTypes(fw::TypeRegistry& types) {
    types.add<Allads>();
    types.add<UserConsentSeting>();
    types.add<mainmenus>();
}

}  // namespace

// A new game area joins by adding its registration call here. gameTypes() then has it too, because
// it fills its registry through this function rather than from a list of its own.
void registerGameTypes(fw::TypeRegistry& types) {
    registerEngineTypes(types);
    registerAdsTypes(types);
    registerFrontendTypes(types);
    registerLevelflowTypes(types);
    registerTourTypes(types);
    registerRaceTypes(types);
    registerTasksTypes(types);
    registerDialogueTypes(types);
    registerCharactersTypes(types);
    registerVehiclesTypes(types);
}

const fw::TypeRegistry& gameTypes() {
    // A local static is built on the first call, and the language makes other threads wait until
    // it is ready, so sessions created on several threads at once need no lock for it. Filling it
    // inside the lambda lets the registry be const from the moment it exists.
    static const fw::TypeRegistry types = [] {
        fw::TypeRegistry filled;
        registerGameTypes(filled);
        return filled;
    }();
    // The registry lives until the program's statics are destroyed, so a caller may keep its
    // address.
    return types;
}
