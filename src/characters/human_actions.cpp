/*
 * Puts a character on a spot and has it act there, either at Start or at each matching trigger
 * entry, as perFormOn chooses. Both ways lead through placeAndAct, which moves the character, and
 * perform, which picks the action by actType. The actions can also be called directly on a given
 * character, and then nothing is moved. Each one freezes the character before it touches the
 * animator: sitting and sleeping play a numbered variant and set a bool, while getting up and
 * waking only clear that bool.
 */
#include "characters/human_actions.h"

#include "platform/animation/animator.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/world/world.h"

namespace {

// One way to perform an action: the animator state to play, and on which side of the play request
// the bool is set.
struct Variant {
    const char* state;
    bool flagFirst;  // the bool is set before the play request
};

// The position in the table is the variant number: 0 plays "Enter" and 3 plays "OfficeSitting",
// the one entry whose bool is set first. The ranges in the error texts below have to follow the
// table sizes.
constexpr Variant kSitting[] = {
    {"Enter", false}, {"Sitting2", false}, {"Sitting3", false}, {"OfficeSitting", true}};
constexpr Variant kSleeping[] = {{"GoingAsleep", false}, {"BenchLieDown", false}};

fw::Animator* animatorOf(fw::GameObject& person) {
    return person.getComponentInChildren<fw::Animator>();
}

// Plays the variant and sets its bool in the variant's order; false when the number is out of range.
template <std::size_t N>
bool playVariant(fw::GameObject& person, const Variant (&variants)[N], int variant, const char* flag) {
    if (variant < 0 || variant >= static_cast<int>(N)) return false;
    fw::Animator* animation = animatorOf(person);
    // A character without an animator counts as done, so the caller's range error is kept for bad
    // numbers alone.
    if (!animation) return true;
    const Variant& chosen = variants[variant];
    if (chosen.flagFirst) animation->SetBool(flag, true);
    animation->Play(chosen.state);
    if (!chosen.flagFirst) animation->SetBool(flag, true);
    return true;
}

void setFlag(fw::GameObject& person, const char* flag, bool value) {
    if (fw::Animator* animation = animatorOf(person)) animation->SetBool(flag, value);
}

}  // namespace

void HumanActions::describe(fw::Registry<HumanActions>& r) {
    r.purpose(
        "Stages a character at a spot: sits it down, gets it up, puts it to sleep or wakes it, when the "
        "component starts or whenever a collider carrying the character's tag enters this object's trigger.");
    r.field("actType", &HumanActions::actType);
    r.field("anim", &HumanActions::anim);
    r.field("perFormOn", &HumanActions::perFormOn);
    r.field("model", &HumanActions::model);
    r.field("actionPosition", &HumanActions::actionPosition);
    r.choices("actType", {"SIT_DOWN", "GET_UP", "SLEEP", "WAKE_UP"}).choices("perFormOn", {"TRIGGER", "START"});
    r.operation("GetUp", &HumanActions::GetUp);
    r.operation("WakeUp", &HumanActions::WakeUp);
    r.operation("SitDown", &HumanActions::SitDown);
    r.operation("Sleep", &HumanActions::Sleep);
}

void HumanActions::Start() {
    if (perFormOn == ActOn::START) placeAndAct();
}

void HumanActions::OnTriggerEnter(fw::Collider& other) {
    // The tag is the model's own, so any object sharing it sets the action off; it is still the
    // model that is placed and acts, not the object that entered.
    if (perFormOn == ActOn::TRIGGER && model && other.gameObject().CompareTag(model->tag)) placeAndAct();
}

void HumanActions::placeAndAct() {
    fw::GameObject* person = model.get();
    if (!person) return;
    if (const fw::GameObject* spot = actionPosition.get()) {
        person->transform.setPosition(spot->transform.position());
        person->transform.setRotation(spot->transform.rotation());
    }
    perform(*person);
}

void HumanActions::perform(fw::GameObject& person) {
    switch (actType) {
        case actionsType::SIT_DOWN:
            SitDown(&person, anim);
            break;
        case actionsType::GET_UP:
            GetUp(&person);
            break;
        case actionsType::SLEEP:
            Sleep(&person, anim);
            break;
        case actionsType::WAKE_UP:
            WakeUp(&person);
            break;
    }
}

void HumanActions::freeze(fw::GameObject& person) {
    // Nothing in this class switches these parts on again, and GetUp and WakeUp freeze too, so
    // code that wants the character to move afterwards has to enable them itself.
    if (auto* capsule = person.getComponent<fw::CapsuleCollider>()) capsule->setEnabled(false);
    if (auto* controller = person.getComponent<fw::CharacterController>()) controller->setEnabled(false);
    if (fw::Animator* animation = animatorOf(person)) animation->applyRootMotion = false;
}

void HumanActions::SitDown(fw::Ref<fw::GameObject> Person, int variant) {
    if (!Person) return;
    // Freezing comes before the range check, so a bad number still leaves the character frozen,
    // with an error in the log and no state played.
    freeze(*Person);
    if (!playVariant(*Person, kSitting, variant, "sitting"))
        world().log().error("Animation Ranage for Sitting is [0-3]");
}

void HumanActions::Sleep(fw::Ref<fw::GameObject> Person, int variant) {
    if (!Person) return;
    freeze(*Person);
    if (!playVariant(*Person, kSleeping, variant, "Sleeping"))
        world().log().error("Animation Ranage for Sleeping is [0-1]");
}

void HumanActions::GetUp(fw::Ref<fw::GameObject> Person) {
    if (!Person) return;
    freeze(*Person);
    setFlag(*Person, "sitting", false);
}

void HumanActions::WakeUp(fw::Ref<fw::GameObject> Person) {
    if (!Person) return;
    freeze(*Person);
    setFlag(*Person, "Sleeping", false);
}
