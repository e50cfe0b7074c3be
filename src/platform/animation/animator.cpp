/*
 * Keeps one current state per layer and moves it through game time. Awake seeds parameters,
 * weights and default states from the controller; after that each OnAnimationPass advances a
 * layer, follows its transitions, and once the layers are done applies root motion and runs the IK
 * pass. State changes, whether from Awake, Play or a transition, go through setState, which
 * restarts the layer's clock. Values and triggers live in separate maps, so a trigger can be used
 * up without touching a parameter.
 */
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/animation/ik_skeleton.h"
#include "platform/physics/character_controller.h"
#include "platform/world/world.h"

namespace fw {

void Animator::describe(Registry<Animator>& r) {
    r.field("controller", &Animator::controller);
    r.field("applyRootMotion", &Animator::applyRootMotion);
    r.field("speed", &Animator::speed);
    r.operation("Play", &Animator::Play);
    r.operation("SetTrigger", &Animator::SetTrigger);
    r.operation("SetBool", &Animator::SetBool);
}

void Animator::Awake() {
    ensureLayers();
    if (!controller) return;
    for (const AnimatorController::Parameter& p : controller->parameters) {
        // Triggers get no entry here: they start unset, and parameter() then reads them as 0.
        if (p.type != AnimatorParameterType::Trigger) parameters_[p.name] = p.defaultValue;
    }
    for (std::size_t i = 0; i < controller->layers.size(); ++i) {
        const auto& layer = controller->layers[i];
        layers_[i].weight = layer.defaultWeight;
        if (!layer.defaultState.empty()) setState(i, layer.defaultState);
    }
}

// Only ever grows the list, so running states survive repeated calls. At least one layer exists
// even without a controller, which lets layer 0 be read and advanced.
void Animator::ensureLayers() {
    const std::size_t wanted = controller ? std::max<std::size_t>(1, controller->layers.size()) : 1;
    if (layers_.size() < wanted) layers_.resize(wanted);
}

float Animator::parameter(std::string_view name) const {
    auto found = parameters_.find(name);
    return found == parameters_.end() ? 0.0f : found->second;
}

void Animator::Play(std::string_view state, int layer) {
    ensureLayers();
    if (!controller || controller->layers.empty()) {
        // With no layers to search, the name is taken unchecked and -1 becomes layer 0.
        setState(static_cast<std::size_t>(std::max(layer, 0)), state);
        return;
    }
    for (std::size_t i = 0; i < controller->layers.size(); ++i) {
        const bool wanted = layer < 0 || static_cast<std::size_t>(layer) == i;
        // A state missing from the explicitly requested layer is not looked for elsewhere; the
        // call ends in the warning and the current state plays on.
        if (wanted && controller->layers[i].state(state)) {
            setState(i, state);
            return;
        }
    }
    world().log().warning("Animator.Play: state '" + std::string(state) + "' could not be found on " +
                          gameObject().path());
}

void Animator::setState(std::size_t layer, std::string_view state) {
    if (layer >= layers_.size()) layers_.resize(layer + 1);
    LayerState& current = layers_[layer];
    current.state = state;
    current.elapsed = 0.0f;
    // Stays 0 when the controller does not know the state, and normalizedTime then reports 0.
    current.length = 0.0f;
    if (controller && layer < controller->layers.size()) {
        // Length in seconds at the state's own speed: a length of 2 at speed 0.5 gives 4. The
        // floor keeps a speed of 0 from dividing by zero. The animator's own speed is applied to
        // the elapsed time instead.
        if (const auto* s = controller->layers[layer].state(state))
            current.length = s->length / std::max(s->speed, 1e-6f);
    }
    playedStates_.push_back(current.state);
    const Trace& trace = world().trace();
    if (trace.enabled()) trace.emit("animation", {{"object", gameObject().path()}, {"state", current.state}});
}

const std::string& Animator::currentStateName(int layer) const {
    static const std::string none;
    // A negative layer wraps to a huge index here, so the range check below turns it away as well.
    const auto index = static_cast<std::size_t>(layer);
    return index < layers_.size() ? layers_[index].state : none;
}

float Animator::currentStateLength(int layer) const {
    const auto index = static_cast<std::size_t>(layer);
    return index < layers_.size() ? layers_[index].length : 0.0f;
}

// Looping states are not wrapped: 3 seconds into a 2 second loop gives 1.5, so an exit time once
// reached stays reached until the state changes.
float Animator::normalizedTime(int layer) const {
    const auto index = static_cast<std::size_t>(layer);
    if (index >= layers_.size() || layers_[index].length <= 0.0f) return 0.0f;
    return layers_[index].elapsed / layers_[index].length;
}

void Animator::SetLayerWeight(int layer, float weight) {
    ensureLayers();
    const auto index = static_cast<std::size_t>(layer);
    if (index < layers_.size()) layers_[index].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    const auto index = static_cast<std::size_t>(layer);
    return index < layers_.size() ? layers_[index].weight : 0.0f;
}

void Animator::OnAnimationPass() {
    ensureLayers();
    const float seconds = world().time().deltaTime() * speed;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // Time moves before transitions are tested, so an exit time crossed in this frame counts
        // at once. Layers run in order, and a trigger consumed by one is already gone for the
        // next.
        advance(i, seconds);
        followTransitions(i);
    }
    // Comes after the transitions, so a state entered in this pass moves the object for the whole
    // frame's time.
    if (applyRootMotion) moveByRootMotion(seconds);
    runIKPass();
}

// The base layer's state carries the object, through its character controller when it has one so
// that root motion meets walls as walking does.
void Animator::moveByRootMotion(float seconds) {
    if (!controller || controller->layers.empty()) return;
    const auto* state = controller->layers[0].state(layers_[0].state);
    if (!state || state->rootMotion == glm::vec3(0.0f)) return;
    // Turns the motion from the character's frame into the world's. A rootMotion of (0, 0, 2) over
    // 0.5 seconds at weight 1 moves one unit along the object's own z axis.
    const glm::vec3 motion = transform().rotation() * (state->rootMotion * seconds * layers_[0].weight);
    CharacterController* mover = getComponent<CharacterController>();
    if (mover && mover->registered()) {
        mover->Move(motion);
    } else {
        transform().translate(motion);
    }
}

void Animator::advance(std::size_t layer, float seconds) {
    LayerState& current = layers_[layer];
    current.elapsed += seconds;
    if (!controller || layer >= controller->layers.size()) return;
    const auto* state = controller->layers[layer].state(current.state);
    // A state that does not loop holds at its end: 2.1 seconds into a length of 2 becomes 2, a
    // normalised time of 1.
    if (state && !state->loop) current.elapsed = std::min(current.elapsed, current.length);
}

// Takes at most one transition per pass. The first in the controller's order that qualifies wins,
// so that order is the priority.
void Animator::followTransitions(std::size_t layer) {
    if (!controller || layer >= controller->layers.size()) return;
    for (const auto& transition : controller->layers[layer].transitions) {
        const bool fromHere = transition.from.empty() || transition.from == layers_[layer].state;
        // Skipping the state already playing keeps a transition from any state from restarting its
        // target every frame while its conditions hold.
        if (!fromHere || transition.to == layers_[layer].state) continue;
        if (transition.exitTime >= 0.0f && normalizedTime(static_cast<int>(layer)) < transition.exitTime)
            continue;
        if (!conditionsHold(transition)) continue;
        consumeTriggers(transition);
        setState(layer, transition.to);
        return;
    }
}

bool Animator::conditionsHold(const AnimatorController::Transition& transition) const {
    using Mode = AnimatorController::ConditionMode;
    // An empty condition list holds, leaving such a transition to its exit time alone.
    return std::all_of(transition.conditions.begin(), transition.conditions.end(), [&](const auto& c) {
        // A set trigger reads as 1 and hides a parameter of the same name; an unknown name reads
        // as 0, so IfNot holds for it.
        const float value = triggerSet(c.parameter) ? 1.0f : parameter(c.parameter);
        switch (c.mode) {
            case Mode::If:
                return value != 0.0f;
            case Mode::IfNot:
                return value == 0.0f;
            case Mode::Greater:
                return value > c.threshold;
            case Mode::Less:
                return value < c.threshold;
            case Mode::Equals:
                return value == c.threshold;
            case Mode::NotEqual:
                return value != c.threshold;
        }
        return false;
    });
}

// Called only once a transition is certain to be taken, so a trigger set too early waits for a
// later pass. Names that are not triggers erase nothing, and bools keep their value.
void Animator::consumeTriggers(const AnimatorController::Transition& transition) {
    for (const auto& c : transition.conditions) triggers_.erase(c.parameter);
}

// Only layers that ask for it get a pass. Components on the animator's object set the goals from their
// OnAnimatorIK; the skeleton then bends the limbs from their authored pose towards them.
void Animator::runIKPass() {
    if (!controller) return;
    IKSkeleton* skeleton = getComponent<IKSkeleton>();
    bool passed = false;
    // By index and without a copy: a steady frame allocates nothing, and a component added by a
    // callback is simply reached as well.
    const auto& components = gameObject().components();
    for (std::size_t layer = 0; layer < controller->layers.size(); ++layer) {
        if (!controller->layers[layer].ikPass) continue;
        // Restored once, before the first handler runs, so handlers see the authored pose and a
        // second IK layer does not reset it again.
        if (!passed && skeleton) skeleton->restorePose();
        passed = true;
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component& component = *components[i];
            if (&component != this && component.isActiveAndEnabled())
                component.OnAnimatorIK(static_cast<int>(layer));
        }
    }
    // Without an IK layer the bones are neither restored nor solved.
    if (!passed) return;
    ++ikPasses_;
    // Solves once after every layer's handlers. The goals are shared between layers, so the value
    // written last is the one used.
    if (skeleton) skeleton->solve(*this);
}

}  // namespace fw
