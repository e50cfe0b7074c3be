// Story level costs: one frame of the bundled warehouse with the character walking by the joystick
// (movement, animator, its inverse-kinematics pass with both hands driven, chase camera, task
// points), and the two-bone solve alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include "game_types.h"
#include "levelflow/interaction_game_manager.h"

#include "bundled_content.h"
#include "platform/animation/two_bone_ik.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/joystick.h"
#include "platform/world/world.h"
#include "tasks/use_ik.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void StoryFrame(benchmark::State& state) {
    const auto library = fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
    fw::World world;
    world.setTypes(&gameTypes());
    library->registerScenes(world.scenes());
    world.settings().setInt("Level", 10);
    world.loadSceneNow("StoryScene");
    world.run(4.5f);  // the start pop-up shows and pauses the game; close it as the player does
    InteractionGameManager::instance->startok();
    world.run(1.0f);
    UseIK& ik = *world.findPath("Walker")->getComponent<UseIK>();
    ik.m_LeftHPosition = world.findPath("Walker/Held/Parcel/GripLeft");
    ik.m_RightHPosition = world.findPath("Walker/Held/Parcel/GripRight");
    ik.StartHandIK();
    fw::Joystick& stick = *world.findPath("HUD/Joystick")->getComponent<fw::Joystick>();
    int frame = 0;
    for (auto _ : state) {
        // Walks in a slow circle so the character never leaves the warehouse.
        const float angle = static_cast<float>(frame++) * 0.01f;
        stick.Hold(std::cos(angle), std::sin(angle));
        world.step(kFrame);
    }
    state.counters["timeScale"] = world.time().timeScale();
}
BENCHMARK(StoryFrame);

void TwoBoneSolve(benchmark::State& state) {
    fw::World world;
    fw::GameObject& shoulder = world.createObject("Shoulder");
    fw::GameObject& elbow = world.createObject("Elbow", &shoulder);
    elbow.transform.localPosition = {0.0f, -0.3f, 0.0f};
    fw::GameObject& hand = world.createObject("Hand", &elbow);
    hand.transform.localPosition = {0.0f, -0.27f, 0.05f};
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.01f;
        fw::TwoBoneIK::solve(shoulder.transform, elbow.transform, hand.transform,
                             {0.3f * std::cos(t), -0.2f, 0.3f * std::sin(t)}, {0.0f, 0.0f, -1.0f});
        benchmark::DoNotOptimize(hand.transform.position());
    }
}
BENCHMARK(TwoBoneSolve);

}  // namespace

BENCHMARK_MAIN();
