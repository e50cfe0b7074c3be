/*
 * Plays one level through the real scene flow, from its start pop-up to the level select that
 * opens after Next. The steps build on each other: the pop-up must be confirmed and its
 * interstitial closed before the stages can move, and the last stage must be done before the
 * success panel pays and unlocks. Waits are checked just before and just after they end. A second,
 * short test covers two game managers in one world.
 */
#include <gtest/gtest.h>

#include <array>

#include "level_scene.h"
#include "levelflow/cl_manager.h"
#include "platform/ads/mediation_layer.h"
#include "platform/reflect/operation_binding.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

using namespace levelflow_test;

namespace {

// The level select and its images hold pointers to these sprites, and the test compares by
// address. The art must therefore stay in place while that scene is in use.
struct LevelSelectArt {
    std::array<fw::Sprite, 10> icons;
    fw::Sprite lock{"lock", ""};
    LevelSelectArt() {
        for (std::size_t i = 0; i < icons.size(); ++i) icons[i].name = "icon" + std::to_string(i);
    }
};

// The ten children are created in index order and the icons are pushed in the same order, so child
// i belongs to level index i.
void buildLevelSelect(fw::World& world, const LevelSelectArt& art) {
    fw::GameObject& container = world.createObject("Levels");
    for (int i = 0; i < 10; ++i)
        world.createObject("Level" + std::to_string(i), &container).addComponent<fw::Image>();
    CLManager& select = world.createObject("LevelSelect").addComponent<CLManager>();
    select.container = container;
    select.lockImage = &art.lock;
    for (const fw::Sprite& icon : art.icons) select.levelIcons.push_back(&icon);
}

const fw::Sprite* iconShown(fw::World& world, int index) {
    // Needs the level select to be the built scene, as neither the container nor the image is
    // checked for null.
    return world.find("Levels")->child(static_cast<std::size_t>(index))->getComponent<fw::Image>()->sprite;
}

// Counting per network keeps the start pop-up's AdMob request apart from the Facebook one at the
// end.
int interstitials(fw::World& world, fw::AdNetwork network) {
    return world.ads().count(fw::AdRequestKind::Interstitial, network);
}

}  // namespace

// Level select -> level scene -> start pop-up -> two stages -> success -> Next -> level select.
TEST(LevelPlay, WholeLevelFromStartPopUpToTheNextUnlock) {
    fw::World world;
    const LevelSelectArt art;
    LevelScene scene;
    world.scenes().add("Home", 0, {});
    world.scenes().add("MainScene", 1, [&](fw::World& w) {
        // Positions and numbers differ on purpose: index 3 means number 4, found at position 1,
        // which is why later calls use level(1). Number 5 follows so that there is a level to
        // unlock.
        scene = buildLevelScene(w, {{1, 2}, {4, 2}, {5, 2}}, [](LevelManager& level, fw::GameObject&) {
            level.instructions = "Win the race";
        });
    });
    world.scenes().add("CrazyLevelScene", 3, [&](fw::World& w) { buildLevelSelect(w, art); });
    world.scenes().add("Loading", 4, {});
    world.settings().setInt("Level", 3);
    world.settings().setInt("SavedQuest", 3);
    addBridge(world);
    ASSERT_TRUE(world.loadSceneNow("MainScene"));

    world.step(1 / kFps);
    EXPECT_TRUE(world.log().contains("3 Level Loaded."));
    EXPECT_FALSE(scene.levelObjects[0]->activeSelf());
    ASSERT_TRUE(scene.levelObjects[1]->activeSelf()) << "level number 4 is index 3";
    EXPECT_EQ(scene.gm->currentLevel, 4);
    EXPECT_TRUE(world.ads().bannerShown());
    EXPECT_EQ(world.application().orientation(), fw::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(scene.player->transform.position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(scene.instructionText(scene.startPanel), "Win the race");
    EXPECT_EQ(scene.instructionText(scene.infoPanel), "Win the race");
    EXPECT_EQ(scene.activeStages(1), "10");
    EXPECT_FALSE(scene.timePanel->activeSelf());

    // Start pop-up: shown 3 s in, the game pauses 1 s later.
    world.run(2.9f, kFps);
    EXPECT_FALSE(scene.startPanel->activeSelf());
    world.run(0.2f, kFps);
    EXPECT_TRUE(scene.startPanel->activeSelf());
    EXPECT_EQ(LevelScene::state(scene.startPanel), "start");
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    world.run(1.0f, kFps);
    EXPECT_EQ(world.time().timeScale(), 0.0f);

    // Bound by object, component and operation name, so pressing it takes the same route as a
    // button in a scene.
    fw::Button& ok = world.createObject("OkButton", scene.startPanel).addComponent<fw::Button>();
    ok.onClick = {{scene.manager, "InteractionGameManager", "startok", {}}};
    ASSERT_TRUE(ok.press());
    EXPECT_EQ(interstitials(world, fw::AdNetwork::AdMob), 1);
    // The time scale returns to 1 at once, yet the open interstitial still holds the waits, so the
    // panel stays until the ad is closed and another second has passed.
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_EQ(LevelScene::state(scene.startPanel), "No");
    EXPECT_EQ(volumesPlayed(world, "click"), std::vector<float>{0.8f});
    world.run(1.1f, kFps);
    EXPECT_TRUE(scene.startPanel->activeSelf()) << "the interstitial holds the game where it was";
    world.ads().closeShownAd();
    world.run(1.1f, kFps);
    EXPECT_FALSE(scene.startPanel->activeSelf());
    EXPECT_TRUE(scene.infoButton->activeSelf());

    // First stage done: off after 1 s, the next one on 1 s later, then the camera hold.
    LevelManager& level = scene.level(1);
    level.Done();
    world.run(0.9f, kFps);
    EXPECT_EQ(scene.activeStages(1), "10");
    world.run(0.2f, kFps);
    EXPECT_EQ(scene.activeStages(1), "00");
    // Now 2.1 s after Done: the old stage went off at 1 s and the new one came on at 2 s. The
    // camera hold has begun and is over by 2.7 s.
    world.run(1.0f, kFps);
    EXPECT_EQ(scene.activeStages(1), "01");
    EXPECT_FALSE(scene.chase->enabled()) << "camera hold after the stage change";
    world.run(0.6f, kFps);
    EXPECT_TRUE(scene.chase->enabled());

    // Last stage done: orbit, interstitial 1.5 s in, success panel after 5 s.
    level.Done();
    EXPECT_TRUE(scene.gm->levelConcluded);
    EXPECT_TRUE(scene.orbit->enabled());
    EXPECT_FALSE(scene.chase->enabled());
    world.run(1.4f, kFps);
    EXPECT_EQ(interstitials(world, fw::AdNetwork::Facebook), 0);
    world.run(0.2f, kFps);
    EXPECT_EQ(interstitials(world, fw::AdNetwork::Facebook), 1) << "level 4 asks Facebook";
    EXPECT_FALSE(scene.gm->levelup);
    // Has to be closed before time runs on, because an open interstitial holds the wait for the
    // success panel.
    world.ads().closeShownAd();
    // 1.4 + 0.2 + 3.3 = 4.9 s since the last Done, just short of the five seconds; the next 0.2 s
    // passes them.
    world.run(3.3f, kFps);
    EXPECT_FALSE(scene.successPanel->activeSelf());
    world.run(0.2f, kFps);
    EXPECT_TRUE(scene.successPanel->activeSelf());
    EXPECT_EQ(LevelScene::state(scene.successPanel), "success");
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_EQ(volumesPlayed(world, "success"), std::vector<float>{0.7f});
    EXPECT_FALSE(scene.orbit->enabled());
    EXPECT_TRUE(scene.chase->enabled());

    // Next pays, stores progress and opens the level select with the new unlock.
    const auto failure = scene.gm->typeInfo()->call(*scene.gm, "Next", {});
    ASSERT_FALSE(failure) << *failure;
    // The score started from nothing, so a single payment shows that Next does not pay again for a
    // win already stored with the pop-up.
    EXPECT_EQ(world.settings().getInt("TotalScore"), kWinCoins);
    EXPECT_EQ(world.settings().getInt("Level"), 4);
    EXPECT_EQ(world.settings().getInt("SavedQuest"), 4);
    world.run(0.2f, kFps);
    ASSERT_EQ(world.scenes().activeSceneName(), "CrazyLevelScene");
    // The shared instance must be empty once the level scene is gone, or the level select would
    // see a manager from the old scene.
    EXPECT_FALSE(InteractionGameManager::instance);
    // The unlocked index is 4, so icons 0 to 4 are open and the five from 5 to 9 show the lock.
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(iconShown(world, i), &art.icons[static_cast<std::size_t>(i)]) << i;
    for (int i = 5; i < 10; ++i) EXPECT_EQ(iconShown(world, i), &art.lock) << i;
    EXPECT_EQ(world.findObjectOfType<CLManager>()->level, 4);
}

TEST(LevelPlay, ASecondGameManagerDestroysItself) {
    fw::World world;
    const LevelScene first = buildLevelScene(world, {});
    // Both scenes are built before the first frame. The first manager keeps the shared instance,
    // and the second has removed itself by the end of that frame.
    buildLevelScene(world, {});
    world.step(1 / kFps);
    EXPECT_EQ(InteractionGameManager::instance.get(), first.gm);
    EXPECT_EQ(world.findObjectsOfType<InteractionGameManager>().size(), 1u);
}
