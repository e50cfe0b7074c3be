#include <gtest/gtest.h>

#include "bundled_content.h"
#include "bundled_fixture.h"
#include "levelflow/level_progress.h"
#include "game_types.h"
#include "platform/animation/animator.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"
#include "tasks/player_controller.h"
#include "tasks/use_ik.h"

// The bundled walking character in the yard level: its prefab's skeleton, in-hand copies and grip
// points work together, so a parcel held in both hands is held by both hands.
namespace {

TEST(WalkerPrefab, BothHandsReachTheGripsOfAParcelHeldWithHandIK) {
    const auto library = fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
    fw::World world;
    ASSERT_TRUE(bundled_test::enterStoryLevel(world, *library, LevelProgress::firstStoryIndex + 1));
    world.run(0.5f);

    fw::GameObject& walker = *world.findPath("Walker");
    PlayerController& controller = *walker.getComponent<PlayerController>();
    fw::GameObject& parcel = *world.findPath("Levels/Yard/Items/Parcel");
    controller.NeedCarry(true, PickItem::CarryAnims::BOTH_HANDS_IK);
    controller.ItemToPickUp(parcel, PickItem::PickPlaceAnims::PICK_BOTH_HANDS, nullptr);
    controller.PickUpItem();
    world.run(0.5f * 1.0f + 1.2f);  // L is Idle's 1 s; the hand mode starts 1 s after the hand step

    ASSERT_TRUE(walker.getComponent<UseIK>()->isHandIK);
    ASSERT_TRUE(world.findPath("Walker/Held/Parcel")->activeSelf());
    const auto at = [&](const char* path) { return world.findPath(path)->transform.position(); };
    EXPECT_LT(glm::distance(at("Walker/Skeleton/LeftUpperArm/LeftLowerArm/LeftHand"),
                            at("Walker/Held/Parcel/GripLeft")),
              0.001f);
    EXPECT_LT(glm::distance(at("Walker/Skeleton/RightUpperArm/RightLowerArm/RightHand"),
                            at("Walker/Held/Parcel/GripRight")),
              0.001f);
}

}  // namespace
