/*
 * Eases the camera's field of view towards a value chosen from the player's speed and the boost
 * state. The camera and boost manager are found once in Start, but the beast is looked up again
 * each frame, so a change of player is followed.
 */
#include "race/speed_lens.h"

#include <algorithm>

#include <glm/common.hpp>

#include "levelflow/interaction_game_manager.h"
#include "platform/world/world.h"
#include "race/boost_manager.h"
#include "race/player_way_point_manager.h"

void SpeedLens::describe(fw::Registry<SpeedLens>& r) {
    r.purpose("Widens the race camera's view with the player's speed, and further while a boost runs.");
    r.field("restFieldOfView", &SpeedLens::restFieldOfView);
    r.field("fastFieldOfView", &SpeedLens::fastFieldOfView);
    r.field("boostFieldOfView", &SpeedLens::boostFieldOfView);
}

void SpeedLens::Start() {
    lens_ = getComponent<fw::Camera>();
    boost_ = world().findObjectOfType<BoostManager>();
}

float SpeedLens::wantedFieldOfView(float speed, bool boosting) const {
    // A running boost overrides the speed completely.
    if (boosting) return boostFieldOfView;
    // Speed 13 lies halfway between 10 and 16, giving 0.5 and a view of 66 with the default
    // settings.
    const float fast = std::clamp((speed - kSlowSpeed) / (kFastSpeed - kSlowSpeed), 0.0f, 1.0f);
    return glm::mix(restFieldOfView, fastFieldOfView, fast);
}

void SpeedLens::LateUpdate() {
    fw::Camera* camera = lens_.get();
    const InteractionGameManager* manager = InteractionGameManager::instance.get();
    const fw::GameObject* beast = manager ? manager->player.get() : nullptr;
    const PlayerWayPointManager* movement = beast ? beast->getComponent<PlayerWayPointManager>() : nullptr;
    if (!camera || !movement) return;
    const BoostManager* boost = boost_.get();
    const float wanted = wantedFieldOfView(movement->speed, boost && boost->stamina);
    // A frame of 0.02 seconds closes 6 percent of the gap. The cap keeps frames longer than a
    // third of a second from overshooting.
    const float step = std::min(kEasePerSecond * world().time().deltaTime(), 1.0f);
    camera->fieldOfView += (wanted - camera->fieldOfView) * step;
}
