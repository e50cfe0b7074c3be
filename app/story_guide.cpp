/*
 * Picks the next spot by collecting the task objects found in the world anew on each call, leaving
 * out those the caller has handed to reached(), and taking the nearest of the rest.
 */
#include "story_guide.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "dialogue/dialog_controller.h"
#include "platform/world/world.h"
#include "tasks/pick_item.h"
#include "tasks/play_animation.h"
#include "tasks/reach_to_destination.h"

namespace {

template <class T>
void collect(const fw::World& world, std::vector<fw::GameObject*>& out) {
    for (T* spot : world.findObjectsOfType<T>()) out.push_back(&spot->gameObject());
}

}  // namespace

std::vector<fw::GameObject*> StoryGuide::spots() const {
    std::vector<fw::GameObject*> found;
    collect<PickItem>(world_, found);
    collect<ReachToDestination>(world_, found);
    collect<PlayAnimation>(world_, found);
    for (DialogController* talk : world_.findObjectsOfType<DialogController>()) {
        if (talk->talkTriggerer == DialogController::TalkTriggerMethod::ON_TRIGGER_ENTER)
            found.push_back(&talk->gameObject());
    }
    return found;
}

bool StoryGuide::alreadyReached(const fw::GameObject& spot) const {
    // Compares addresses, so two objects with equal names or places still count as different
    // spots.
    return std::any_of(reached_.begin(), reached_.end(),
                       [&](const auto& seen) { return seen.get() == &spot; });
}

fw::GameObject* StoryGuide::next(const fw::GameObject& character) const {
    fw::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (fw::GameObject* spot : spots()) {
        if (alreadyReached(*spot)) continue;
        const float distance = glm::distance(spot->transform.position(), character.transform.position());
        // Strictly less, so of two spots equally far the one collected first wins, and an object
        // listed twice for two tasks changes nothing; with no spot left the result stays null.
        if (distance < best) {
            best = distance;
            nearest = spot;
        }
    }
    return nearest;
}
