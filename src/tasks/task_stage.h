#pragma once

#include <string>

#include "platform/core/ref.h"

class LevelManager;
class Pointer;

namespace fw {
class Component;
class GameObject;
}  // namespace fw

// What every story task does with its level: report its stage done and pass its instructions to the
// level's task sequencer (the given one, else the nearest ancestor's), and find the player's guide
// arrow.
class TaskStage {
public:
    static LevelManager* sequencer(const fw::Component& task, const fw::Ref<LevelManager>& given = {});
    static void reportDone(const fw::Component& task, const fw::Ref<LevelManager>& given = {});
    static void passInstructions(const fw::Component& task, const std::string& instructions,
                                 const fw::Ref<LevelManager>& given = {});
    // The guide arrow on the object or below it, hidden or not.
    static Pointer* arrowOn(const fw::GameObject* character);
    // The guide arrow on the game manager's player.
    static Pointer* playerArrow();
};
