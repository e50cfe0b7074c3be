/*
 * Drives three scene scripts in small worlds built in code: one poses a character at a spot, one
 * swaps cameras while the player is inside a volume, and one swaps two groups of objects for good.
 * The staging helpers build the objects and hand back bare pointers into the world, so the world
 * has to outlive them. Apart from the start actions, which need a single step, the tests move
 * capsules in and out of a trigger volume by writing their positions, then run the world so that
 * the contact is noticed. A capsule with the wrong tag goes in first, to show that the tag decides
 * and not mere contact.
 */
#include <gtest/gtest.h>

#include "character_scene.h"
#include "characters/cut_scene_one.h"
#include "characters/group_switch.h"
#include "characters/human_actions.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"

using namespace characters_test;

namespace {

// A seated character (capsule, controller, animator with root motion) and the spot it is put at.
struct Staging {
    // Borrowed from the world, like the other pointers here; valid only while that world lives.
    fw::GameObject* person;
    fw::GameObject* spot;
    HumanActions* actions;
};

// The trigger volume stands at x = 20, well apart from the spot at (5, 0, 2), so being placed on
// the bench does not carry the person into it.
Staging stage(fw::World& world, HumanActions::actionsType type, int anim, HumanActions::ActOn when) {
    Staging made{};
    made.person = &world.createObject("Grandpa");
    // The trigger test relies on this tag: a capsule tagged "NPC" sets the action off, one tagged
    // "Player" does not.
    made.person->tag = "NPC";
    made.spot = &world.createObject("Bench");
    made.spot->transform.localPosition = {5, 0, 2};
    // A quarter turn, so a person who was moved to the spot but not turned with it fails the
    // rotation check.
    made.spot->transform.setEulerAngles({0, 90, 0});
    fw::GameObject& volume = triggerVolume(world, "BenchTrigger", {20, 0, 0});
    world.construct([&] {
        made.person->addComponent<fw::CapsuleCollider>();
        made.person->addComponent<fw::CharacterController>();
        auto& animator = made.person->addComponent<fw::Animator>();
        animator.controller = &humanController();
        // Root motion starts switched on; otherwise frozen() could not tell that the action
        // switched it off.
        animator.applyRootMotion = true;
        made.actions = &volume.addComponent<HumanActions>();
        made.actions->actType = type;
        made.actions->anim = anim;
        made.actions->perFormOn = when;
        made.actions->model = made.person;
        made.actions->actionPosition = made.spot;
    });
    return made;
}

// True only when all three are off. The components are used without a null check, so the person
// must carry each of them, as stage() arranges.
bool frozen(const fw::GameObject& person) {
    return !person.getComponent<fw::CapsuleCollider>()->enabled() &&
           !person.getComponent<fw::CharacterController>()->enabled() &&
           !person.getComponent<fw::Animator>()->applyRootMotion;
}

TEST(HumanActions, ActionsOnStartPlayTheirVariantAtTheSpot) {
    using Type = HumanActions::actionsType;
    struct Case {
        Type type;
        int anim;
        const char* state;  // expected current state ("Idle": nothing played)
        const char* flag;
        // Chosen opposite to the value after a successful action, so the change shows: sitting
        // starts from false, getting up from true.
        bool before;  // the flag's value before the action
        bool after;
        // Null means the action succeeds, and then the log has to be completely empty.
        const char* error;
    };
    // The rows cover each valid variant of sitting (0 to 3) and sleeping (0 to 1), then numbers
    // just outside: 4 and -1 for sitting, 2 for sleeping. The error texts are matched letter for
    // letter as they are logged, so they change together with the script.
    const Case cases[] = {
        {Type::SIT_DOWN, 0, "Enter", "sitting", false, true, nullptr},
        {Type::SIT_DOWN, 1, "Sitting2", "sitting", false, true, nullptr},
        {Type::SIT_DOWN, 2, "Sitting3", "sitting", false, true, nullptr},
        {Type::SIT_DOWN, 3, "OfficeSitting", "sitting", false, true, nullptr},
        {Type::SIT_DOWN, 4, "Idle", "sitting", false, false, "Animation Ranage for Sitting is [0-3]"},
        {Type::SIT_DOWN, -1, "Idle", "sitting", false, false, "Animation Ranage for Sitting is [0-3]"},
        {Type::SLEEP, 0, "GoingAsleep", "Sleeping", false, true, nullptr},
        {Type::SLEEP, 1, "BenchLieDown", "Sleeping", false, true, nullptr},
        {Type::SLEEP, 2, "Idle", "Sleeping", false, false, "Animation Ranage for Sleeping is [0-1]"},
        {Type::GET_UP, 0, "Idle", "sitting", true, false, nullptr},
        {Type::WAKE_UP, 0, "Idle", "Sleeping", true, false, nullptr},
    };
    for (const Case& c : cases) {
        fw::World world;
        const Staging s = stage(world, c.type, c.anim, HumanActions::ActOn::START);
        auto& animator = *s.person->getComponent<fw::Animator>();
        // Has to come before the first step, because the start action runs within that step. Set
        // afterwards, it would overwrite the value the action left.
        animator.SetBool(c.flag, c.before);
        world.step(kFrame);
        const std::string label = std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(c.anim);
        EXPECT_EQ(animator.currentStateName(0), c.state) << label;
        EXPECT_EQ(animator.GetBool(c.flag), c.after) << label;
        // This and the two pose checks also hold for rejected variants: sitting with 4 logs an
        // error and stays in "Idle", yet the person is still moved and frozen.
        EXPECT_TRUE(frozen(*s.person)) << label << ": colliders and root motion go off in every action";
        EXPECT_EQ(s.person->transform.position(), glm::vec3(5, 0, 2)) << label;
        // A quaternion and its negative are the same rotation, hence the absolute value. 1 means
        // equal; 0.9999 allows about 1.6 degrees for rounding.
        EXPECT_GT(std::abs(glm::dot(s.person->transform.rotation(), s.spot->transform.rotation())), 0.9999f)
            << label;
        if (c.error)
            EXPECT_TRUE(world.log().contains(c.error)) << label;
        else
            EXPECT_TRUE(world.log().entries().empty()) << label;
    }
}

TEST(HumanActions, TriggerActionFiresForEveryColliderWithTheCharactersTagAndPlacesItEachTime) {
    fw::World world;
    const Staging s = stage(world, HumanActions::actionsType::SIT_DOWN, 0, HumanActions::ActOn::TRIGGER);
    world.step(kFrame);
    auto& animator = *s.person->getComponent<fw::Animator>();
    EXPECT_EQ(animator.currentStateName(0), "Idle") << "nothing on start";

    // Both capsules start far from the volume and are moved in later, so each contact is a real
    // entry. They differ in their tag.
    fw::GameObject& stranger = playerCapsule(world, {0, 0, 30}, "Player");
    fw::GameObject& friendly = playerCapsule(world, {0, 0, 40}, "NPC");
    stranger.transform.localPosition = {20, 0, 0};
    world.run(0.1f, 50.0f);
    EXPECT_EQ(animator.currentStateName(0), "Idle") << "another tag does nothing";

    friendly.transform.localPosition = {20, 0, 0};
    world.run(0.1f, 50.0f);
    EXPECT_EQ(animator.currentStateName(0), "Enter");
    EXPECT_EQ(s.person->transform.position(), glm::vec3(5, 0, 2));

    // The person is pulled off the bench and the capsule taken out, so the next move is a second
    // entry with something visible to put right.
    s.person->transform.localPosition = {-3, 0, -3};
    friendly.transform.localPosition = {0, 0, 40};
    world.run(0.1f, 50.0f);
    friendly.transform.localPosition = {20, 0, 0};
    world.run(0.1f, 50.0f);
    EXPECT_EQ(s.person->transform.position(), glm::vec3(5, 0, 2)) << "every entry places it again";
}

// The regular camera, the rig's three virtual cameras and its camera, and the volume between them.
struct CutScene {
    fw::GameObject* regular;
    fw::GameObject* shots;
    fw::GameObject* rigCamera;
    // The index is also the camera's priority.
    std::array<fw::VirtualCamera*, 3> cams;
};

CutScene cutScene(fw::World& world) {
    CutScene made{};
    made.regular = &world.createObject("PlayerCamera");
    made.shots = &world.createObject("CineCams");
    made.rigCamera = &world.createObject("CutSceneCamera");
    fw::GameObject& volume = triggerVolume(world, "CutSceneVolume", {0, 0, 10});
    world.construct([&] {
        for (std::size_t i = 0; i < 3; ++i) {
            fw::GameObject& shot = world.createObject("Shot" + std::to_string(i), made.shots);
            made.cams[i] = &shot.addComponent<fw::VirtualCamera>();
            // Priorities 0, 1 and 2 put the last camera on top, which is why the test expects
            // cams[2] to be live.
            made.cams[i]->priority = static_cast<int>(i);
        }
        made.rigCamera->addComponent<fw::CameraBrain>().rig = made.shots;
        auto& cut = volume.addComponent<CutSceneOne>();
        cut.vCamera = made.regular;
        cut.cutSceneCineCam = made.shots;
        cut.cutSceneCamera = made.rigCamera;
    });
    // The rig and its camera start hidden, so finding them active later proves that the script
    // switched them on.
    made.shots->SetActive(false);
    made.rigCamera->SetActive(false);
    return made;
}

TEST(CutSceneOne, PlayerInsideTheVolumeIsFilmedByTheRigAndLeavingRestoresTheRegularCamera) {
    fw::World world;
    const CutScene scene = cutScene(world);
    fw::GameObject& other = playerCapsule(world, {0, 0, 10}, "NPC");
    world.run(0.1f, 50.0f);
    EXPECT_TRUE(scene.regular->activeSelf()) << "only the player starts the cut scene";
    other.transform.localPosition = {0, 0, 50};

    fw::GameObject& player = playerCapsule(world, {0, 0, -10});
    // The second round shows that leaving resets the cut scene fully and that it can start again.
    for (int entry = 0; entry < 2; ++entry) {
        player.transform.localPosition = {0, 0, 10};
        world.run(0.1f, 50.0f);
        EXPECT_FALSE(scene.regular->activeSelf());
        EXPECT_TRUE(scene.shots->activeSelf());
        EXPECT_TRUE(scene.rigCamera->activeSelf());
        // All three cameras look at the player, but only the last one also follows.
        for (const fw::VirtualCamera* cam : scene.cams) EXPECT_EQ(cam->lookAt.get(), &player);
        EXPECT_FALSE(scene.cams[0]->follow);
        EXPECT_FALSE(scene.cams[1]->follow);
        EXPECT_EQ(scene.cams[2]->follow.get(), &player);
        EXPECT_EQ(scene.rigCamera->getComponent<fw::CameraBrain>()->liveCamera(), scene.cams[2]);
        // Compared exactly, so the camera must have arrived at the player's position plus the
        // offset, with no easing left over.
        EXPECT_EQ(scene.rigCamera->transform.position(),
                  player.transform.position() + scene.cams[2]->followOffset);
        player.transform.localPosition = {0, 0, -10};
        world.run(0.1f, 50.0f);
        EXPECT_TRUE(scene.regular->activeSelf()) << entry;
        EXPECT_FALSE(scene.shots->activeSelf());
        EXPECT_FALSE(scene.rigCamera->activeSelf());
    }
}

TEST(GroupSwitch, PlayerSwitchesTheGroupsOnceAndForAll) {
    fw::World world;
    fw::GameObject& before = world.createObject("Before");
    fw::GameObject& after = world.createObject("After");
    // One group starts shown and the other hidden, so both halves of the switch can be seen.
    after.SetActive(false);
    fw::GameObject& volume = triggerVolume(world, "Switch", {0, 0, 10});
    auto& groups = volume.addComponent<GroupSwitch>();
    groups.groupOne = &before;
    groups.groupTwo = &after;
    fw::GameObject& other = playerCapsule(world, {0, 0, 10}, "NPC");
    world.run(0.1f, 50.0f);
    EXPECT_TRUE(before.activeSelf());
    other.transform.localPosition = {0, 0, 50};
    // Created already inside the volume: starting there counts as entering.
    fw::GameObject& player = playerCapsule(world, {0, 0, 10});
    world.run(0.1f, 50.0f);
    EXPECT_FALSE(before.activeSelf());
    EXPECT_TRUE(after.activeSelf());
    player.transform.localPosition = {0, 0, -10};
    world.run(0.1f, 50.0f);
    EXPECT_FALSE(before.activeSelf()) << "nothing switches them back";
    EXPECT_TRUE(after.activeSelf());
}

}  // namespace
