/*
 * Builds the small world that the job tests play in: a floor, a walker with its controller and
 * in-hand copies, a pick button, a game manager and a level with three inactive stages. The
 * constructor wires all of it inside one construct call and then steps the world once, so a test
 * begins with the first frame done. The other methods add items and trigger volumes or move the
 * walker.
 */
#include "story_stage.h"

#include "platform/physics/character_controller.h"

namespace tasks_test {

using Mode = fw::AnimatorController::ConditionMode;

const fw::AnimatorController& walkerController() {
    // Built once, on first use, and shared by pointer between the animators of all stages; being
    // static and const, it outlives each test's world and cannot carry changes from one test to
    // another.
    static const fw::AnimatorController made = [] {
        fw::AnimatorController c;
        c.parameters = {{"picktype", fw::AnimatorParameterType::Int, 0},
                        {"pick", fw::AnimatorParameterType::Trigger, 0},
                        {"carry", fw::AnimatorParameterType::Bool, 0},
                        {"carryAnims", fw::AnimatorParameterType::Int, 0}};
        fw::AnimatorController::Layer base;
        base.ikPass = true;
        base.defaultState = "Idle";
        base.states = {{"Idle", kIdleLength}, {"Pick", 0.9f, 1.0f, false}, {"PushButton", kPushButtonLength}};
        // The grab only starts in the animation pass, so L is read while Idle still plays.
        base.transitions = {{"", "Pick", {{"pick", Mode::If}}}, {"Pick", "Idle", {}, 1.0f}};
        fw::AnimatorController::Layer arms;
        arms.defaultWeight = 0.0f;
        fw::AnimatorController::Layer walk = arms;
        // The order fixes the layer numbers: base is 0, arms 1 and walk 2. The last two start at
        // weight 0, so a carry pose shows as a weight of 1.
        c.layers = {base, arms, walk};
        return c;
    }();
    return made;
}

StoryStage::StoryStage(fw::World& w) : world(w) {
    world.construct([&] {
        fw::GameObject& floor = world.createObject("Floor");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0.
        floor.transform.localPosition = {0.0f, -0.5f, 0.0f};
        floor.addComponent<fw::BoxCollider>().size = {60.0f, 1.0f, 60.0f};

        walker = &world.createObject("Walker");
        walker->tag = "Player";
        auto& body = walker->addComponent<fw::CharacterController>();
        body.center = {0.0f, 0.9f, 0.0f};
        body.radius = 0.3f;
        body.height = 1.8f;
        animator = &walker->addComponent<fw::Animator>();
        animator->controller = &walkerController();
        controller = &walker->addComponent<PlayerController>();
        controller->animator = animator;
        ik = &walker->addComponent<UseIK>();
        fw::GameObject& held = world.createObject("Held", walker);
        // Both copies bear the crate's name, which is what the controller matches an item by. The
        // loop variable refers to the array's own pointers, so it fills crateCopies.
        for (fw::GameObject*& copy : crateCopies) {
            copy = &world.createObject("Crate", &held);
            copy->SetActive(false);
            controller->m_InHandItems.emplace_back(copy);
        }
        barrelCopy = &world.createObject("Barrel", &held);
        barrelCopy->SetActive(false);
        controller->m_InHandItems.emplace_back(barrelCopy);
        fw::GameObject& arrowObject = world.createObject("Arrow", walker);
        arrowObject.SetActive(false);
        arrow = &arrowObject.addComponent<Pointer>();

        fw::GameObject& pickButton = world.createObject("PickButton");
        pickButton.SetActive(false);
        button = &pickButton.addComponent<fw::Button>();
        controller->pickDropButton = pickButton;

        fw::GameObject& gm = world.createObject("GameManager");
        manager = &gm.addComponent<InteractionGameManager>();
        manager->player = walker;

        level = &world.createObject("Level");
        world.createObject("PlayerPosition", level);
        sequencer = &level->addComponent<LevelManager>();
        sequencer->startWait = 1e6f;  // no start pop-up to pause the tests
        sequencer->rotateCameraOnLevelFinish = false;
        for (int i = 0; i < 3; ++i) {
            stages[i] = &world.createObject("Stage" + std::to_string(i), level);
            stages[i]->SetActive(false);
            ActionPrefabContainer entry(i);
            entry.prefab = stages[i];
            sequencer->actionPrefabs.push_back(entry);
        }
    });
    // The listener keeps this, so the stage must stay alive and in place while the button can be
    // pressed.
    button->addListener([this] { controller->PickUpItem(); });
    world.step(1.0f / kFps);
}

fw::GameObject& StoryStage::item(const std::string& name, glm::vec3 position, fw::GameObject* parent) {
    fw::GameObject& made = world.createObject(name, parent);
    made.transform.setPosition(position);
    // A cube of 0.5, so an item placed at y = 0.25 rests exactly on the floor.
    made.addComponent<fw::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    return made;
}

fw::GameObject& StoryStage::point(const std::string& name, glm::vec3 position, fw::GameObject* parent) {
    fw::GameObject& made = world.createObject(name, parent);
    made.transform.setPosition(position);
    auto& volume = made.addComponent<fw::BoxCollider>();
    // A trigger does not block the walker; its volume reaches 1 unit from the position along each
    // axis.
    volume.isTrigger = true;
    volume.size = {2.0f, 2.0f, 2.0f};
    return made;
}

void StoryStage::walkTo(glm::vec3 position) {
    // Jumps there without crossing the space between; the one frame lets the world react to the
    // new place.
    walker->transform.setPosition(position);
    world.step(1.0f / kFps);
}

}  // namespace tasks_test
