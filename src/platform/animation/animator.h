#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animator_controller.h"
#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"

namespace fw {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

// Plays the states of a controller: parameters of every kind, a current state per layer that advances
// with game time and follows the controller's transitions, and layer weights. With root motion on,
// the base layer's state moves the object. Layers that enable it get an inverse-kinematics pass: the
// OnAnimatorIK handlers on the object set hand and foot goals and elbow and knee hints, which the
// object's IKSkeleton (if any) then solves. Goals keep their values from pass to pass.
//
// Without a controller the animator still tracks the state it was told to play (length 0), which is
// what panels with a single pop-up animation need.
class Animator : public Behaviour<Animator, "Animator"> {
public:
    const AnimatorController* controller = nullptr;
    bool applyRootMotion = false;
    float speed = 1.0f;

    void SetBool(std::string_view name, bool value) { parameters_[std::string(name)] = value ? 1.0f : 0.0f; }
    void SetInteger(std::string_view name, int value) {
        parameters_[std::string(name)] = static_cast<float>(value);
    }
    void SetFloat(std::string_view name, float value) { parameters_[std::string(name)] = value; }
    void SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }
    bool GetBool(std::string_view name) const { return parameter(name) != 0.0f; }
    int GetInteger(std::string_view name) const { return static_cast<int>(parameter(name)); }
    float GetFloat(std::string_view name) const { return parameter(name); }
    bool triggerSet(std::string_view name) const { return triggers_.contains(std::string(name)); }

    // Starts a state at once, on the given layer (-1: the first layer that has it).
    static constexpr int kMaxLayers = 32;

    void Play(std::string_view state, int layer = -1);
    const std::string& currentStateName(int layer = 0) const;
    float currentStateLength(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    const std::vector<std::string>& playedStates() const { return playedStates_; }

    int layerCount() const { return static_cast<int>(layers_.size()); }
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    struct IKGoal {
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct IKHint {
        float weight = 0.0f;
        glm::vec3 position{0.0f};
    };
    void SetIKPositionWeight(AvatarIKGoal goal, float weight) { goalSlot(goal).positionWeight = weight; }
    void SetIKRotationWeight(AvatarIKGoal goal, float weight) { goalSlot(goal).rotationWeight = weight; }
    void SetIKPosition(AvatarIKGoal goal, const glm::vec3& position) { goalSlot(goal).position = position; }
    void SetIKRotation(AvatarIKGoal goal, const glm::quat& rotation) { goalSlot(goal).rotation = rotation; }
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight) { hintSlot(hint).weight = weight; }
    void SetIKHintPosition(AvatarIKHint hint, const glm::vec3& position) {
        hintSlot(hint).position = position;
    }
    const IKGoal& ikGoal(AvatarIKGoal goal) const { return goals_[static_cast<std::size_t>(goal)]; }
    const IKHint& ikHint(AvatarIKHint hint) const { return hints_[static_cast<std::size_t>(hint)]; }
    int ikPasses() const { return ikPasses_; }

    void Awake() override;
    void OnAnimationPass() override;
    static void describe(Registry<Animator>& r);

private:
    struct LayerState {
        std::string state;
        float length = 0.0f;
        float elapsed = 0.0f;
        float weight = 1.0f;
    };

    float parameter(std::string_view name) const;
    void setState(std::size_t layer, std::string_view state);
    void advance(std::size_t layer, float seconds);
    void followTransitions(std::size_t layer);
    bool conditionsHold(const AnimatorController::Transition& transition) const;
    void consumeTriggers(const AnimatorController::Transition& transition);
    void moveByRootMotion(float seconds);
    void runIKPass();
    void ensureLayers();
    IKGoal& goalSlot(AvatarIKGoal goal) { return goals_[static_cast<std::size_t>(goal)]; }
    IKHint& hintSlot(AvatarIKHint hint) { return hints_[static_cast<std::size_t>(hint)]; }

    std::map<std::string, float, std::less<>> parameters_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::vector<LayerState> layers_;
    std::vector<std::string> playedStates_;
    std::array<IKGoal, 4> goals_{};
    std::array<IKHint, 4> hints_{};
    int ikPasses_ = 0;
};

}  // namespace fw
