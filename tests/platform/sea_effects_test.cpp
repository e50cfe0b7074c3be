/*
 * Runs bubble bursts and a swimmer's wake through world time and checks how many there are, where
 * they lie and how they fade. The fixture puts a sea at y = 2 with a swimmer on it; swim moves the
 * swimmer and steps the world together, and the tests then query the effects at the time now()
 * gives. Several tests compare a reading taken early with one taken later. The last test moves
 * nothing and asks which shading mode a piece gets from its heights, its distance and the eye.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/bubbles.h"
#include "platform/render/sea_shading.h"
#include "platform/render/wake.h"
#include "platform/render/water_surface.h"
#include "platform/world/world.h"

using namespace fw;

namespace sea_effects_test {

constexpr float kSeaFrame = 0.02f;

// A swimmer with bubbles and a wake, over a sea whose surface lies at y = 2.
struct SeaEffects : ::testing::Test {
    void SetUp() override {
        world.construct([&] {
            world.createObject("Sea").transform.localPosition = {0.0f, kSurface, 0.0f};
            world.findPath("Sea")->addComponent<WaterSurface>();
            swimmer = &world.createObject("Swimmer");
            swimmer->transform.localPosition = {0.0f, kSurface, 0.0f};
            bubbles = &swimmer->addComponent<Bubbles>();
            wake = &swimmer->addComponent<Wake>();
        });
        world.step(kSeaFrame);
    }
    // Moves along +Z at a speed (metres a second) for some seconds, frame by frame.
    void swim(float speed, float seconds) {
        // The swimmer is moved before each step, so the step already sees the new place: at 10
        // metres a second that is 0.2 a frame. Time is rounded up to whole frames, and a speed of
        // 0 just lets it pass.
        for (float t = 0.0f; t < seconds; t += kSeaFrame) {
            swimmer->transform.localPosition.z += speed * kSeaFrame;
            world.step(kSeaFrame);
        }
    }
    float now() { return world.time().time(); }
    // Returns copies, so a list taken early can be compared with one taken after the wake has
    // aged.
    std::vector<EffectSphere> patches() {
        std::vector<EffectSphere> seen;
        wake->forEachPatch(now(), [&](const EffectSphere& patch) { seen.push_back(patch); });
        return seen;
    }

    static constexpr float kSurface = 2.0f;
    World world;
    // The world owns the swimmer and its components; these pointers are set in SetUp and only
    // borrow them.
    GameObject* swimmer = nullptr;
    Bubbles* bubbles = nullptr;
    Wake* wake = nullptr;
};

TEST_F(SeaEffects, ABurstOfBubblesRisesFadesAndGoesWithItsTime) {
    EXPECT_EQ(bubbles->bubblesAt(now()), 0);
    bubbles->burst();
    EXPECT_EQ(bubbles->bubblesAt(now()), bubbles->count);
    // Packs two sums over all bubbles into one vector: x is the sum of their heights, y the sum of
    // their alphas. The sums compare fairly only while the number of bubbles is unchanged, which
    // the check after the swim confirms.
    const auto heights = [&] {
        float sum = 0.0f, alpha = 0.0f;
        bubbles->forEachBubble(
            now(), [&](const EffectSphere& bubble) { sum += bubble.centre.y, alpha += bubble.color.a; });
        return glm::vec2(sum, alpha);
    };
    const glm::vec2 early = heights();
    swim(0.0f, bubbles->seconds * 0.8f);
    EXPECT_EQ(bubbles->bubblesAt(now()), bubbles->count);
    // The bound asks for an average climb of 0.5 * 0.6 = 0.3 of the rise for each bubble, after
    // 0.8 of the burst's life.
    EXPECT_GT(heights().x, early.x + 0.5f * bubbles->count * bubbles->rise * 0.6f) << "they rise";
    EXPECT_LT(heights().y, early.y * 0.5f) << "they fade";
    // Together with the 0.8 before, this makes 1.1 lifetimes, so the last bubble must have ended.
    swim(0.0f, bubbles->seconds * 0.3f);
    EXPECT_EQ(bubbles->bubblesAt(now()), 0) << "gone";
}

TEST_F(SeaEffects, BurstsOverlapUpToTheirLimitAndAPausedGameHoldsThemStill) {
    // Two bursts more than the limit, only two frames apart, so that the bursts still kept are all
    // alive when they are counted.
    for (int i = 0; i < Bubbles::kBursts + 2; ++i) {
        bubbles->burst();
        swim(0.0f, 2 * kSeaFrame);
    }
    EXPECT_EQ(bubbles->bubblesAt(now()), Bubbles::kBursts * bubbles->count) << "the oldest gave way";
    world.time().setTimeScale(0.0f);
    // The world is stepped for twice a burst's life, but at time scale 0 now() stands still, so
    // nothing may age.
    swim(0.0f, bubbles->seconds * 2.0f);
    EXPECT_EQ(bubbles->bubblesAt(now()), Bubbles::kBursts * bubbles->count) << "paused";
    world.time().setTimeScale(1.0f);
    // Every burst began before the pause, so one more lifetime of running time ends them all.
    swim(0.0f, bubbles->seconds);
    EXPECT_EQ(bubbles->bubblesAt(now()), 0);
}

TEST_F(SeaEffects, BubblesGoWithTheSwimmerAndFallBehindIt) {
    bubbles->burst();
    swim(10.0f, bubbles->seconds * 0.5f);
    bubbles->forEachBubble(now(), [&](const EffectSphere& bubble) {
        EXPECT_LT(bubble.centre.z, swimmer->transform.position().z) << "behind";
        // Bubbles that stayed where they were born would trail by up to 10 times half their life
        // in metres; the bound allows only their drift and one metre more.
        EXPECT_GT(bubble.centre.z, swimmer->transform.position().z - bubbles->drift - 1.0f)
            << "not left far back";
    });
}

TEST_F(SeaEffects, AWakeLiesOnTheSurfaceAlongTheWaySwumAndGoesWhenTheSwimmerStops) {
    swim(10.0f, 1.0f);
    const std::vector<EffectSphere> laid = patches();
    // Patches last for wake->seconds, so at 10 metres a second the live trail is 10 times that
    // long, divided by the spacing. The bound needs a patch life of no more than the 1 second
    // swum.
    ASSERT_GE(static_cast<int>(laid.size()), static_cast<int>(wake->seconds * 10.0f / wake->spacing))
        << "one a spacing";
    for (const EffectSphere& patch : laid) {
        EXPECT_NEAR(patch.centre.y, kSurface, 0.1f);
        EXPECT_LT(patch.centre.z, swimmer->transform.position().z + 0.01f);
        EXPECT_GT(patch.size.z, patch.size.x * 0.9f) << "long along the way swum";
    }
    // Standing still for a whole patch life lets the laid patches expire while no new ones are
    // added.
    swim(0.0f, wake->seconds);
    EXPECT_EQ(wake->patchesAt(now()), 0) << "a still swimmer leaves no wake";
}

TEST_F(SeaEffects, ADiverBelowTheSurfaceLeavesNoWake) {
    // One metre deeper than the wake's reach; the second half of the test comes back to half the
    // reach, where patches must appear again.
    swimmer->transform.localPosition.y = kSurface - wake->reach - 1.0f;
    swim(10.0f, 1.0f);
    EXPECT_EQ(wake->patchesAt(now()), 0);
    swimmer->transform.localPosition.y = kSurface - wake->reach * 0.5f;
    swim(10.0f, 0.5f);
    EXPECT_GT(wake->patchesAt(now()), 0) << "near the surface again";
}

TEST_F(SeaEffects, AWakePatchSpreadsAndFadesOverItsLife) {
    // Swims just two spacings, enough to lay a patch or more while they are all still young.
    swim(10.0f, 2.0f * wake->spacing / 10.0f);
    const std::vector<EffectSphere> fresh = patches();
    ASSERT_FALSE(fresh.empty());
    // The swimmer rests for 0.6 of a patch's life, so none is added and none expires. The equal
    // sizes checked below let front() stand for the same patch in both lists.
    swim(0.0f, wake->seconds * 0.6f);
    const std::vector<EffectSphere> older = patches();
    ASSERT_EQ(older.size(), fresh.size());
    EXPECT_GT(older.front().size.x, fresh.front().size.x * 1.5f);
    EXPECT_LT(older.front().color.a, fresh.front().color.a * 0.6f);
}

// Which pieces pay per pixel for the waterline and for the moving light, over the sea at y = 2.
TEST_F(SeaEffects, EachPieceIsShadedInTheSeaModeItsHeightsAndDistanceAskFor) {
    const WaterSurface* surface = world.findObjectOfType<WaterSurface>();
    // The distances in the cases are worked out from 80 and 200, so a changed default stops the
    // test here instead of failing single cases.
    ASSERT_EQ(surface->depthVisibility, 80.0f);
    ASSERT_EQ(surface->distanceVisibility, 200.0f);
    struct Case {
        const char* piece;
        float eyeHeight, lowest, highest, nearest;
        SeaShading::Mode mode;
    };
    // The deep swallows a point once its depth / 80 and its distance / 200 times the share of the view
    // under water add up to 1.
    const Case cases[] = {
        {"across the surface", 5.0f, 1.0f, 3.0f, 10.0f, SeaShading::Mode::Waterline},
        {"across it, seen from below", -5.0f, 1.0f, 3.0f, 10.0f, SeaShading::Mode::Waterline},
        {"across it, far off", 5.0f, 1.0f, 3.0f, 900.0f, SeaShading::Mode::Waterline},
        {"under water", 5.0f, -10.0f, 1.5f, 10.0f, SeaShading::Mode::Light},
        {"touching the surface from below", 5.0f, 0.0f, kSurface, 10.0f, SeaShading::Mode::Light},
        {"above water", 5.0f, 2.5f, 9.0f, 10.0f, SeaShading::Mode::Plain},
        {"above water, seen from below", -5.0f, 2.5f, 9.0f, 10.0f, SeaShading::Mode::Light},
        {"under water, seen from below", -5.0f, -10.0f, 1.5f, 10.0f, SeaShading::Mode::Light},
        // 6 deep, 2/3 of the view under water: 0.075 + 250 / 300 still shows, 0.075 + 300 / 300 not.
        {"under water, far off but showing", 5.0f, -10.0f, -4.0f, 250.0f, SeaShading::Mode::Light},
        {"under water, past all the water lets through", 5.0f, -10.0f, -4.0f, 300.0f, SeaShading::Mode::Plain},
        {"under water, just short of it (0.995)", 5.0f, -10.0f, -4.0f, 276.0f, SeaShading::Mode::Light},
        {"deeper than the light reaches, right below the eye", -5.0f, -100.0f, -90.0f, 0.0f,
         SeaShading::Mode::Plain},
        {"above water, seen from below through 500 m", -5.0f, 2.5f, 9.0f, 500.0f, SeaShading::Mode::Plain},
    };
    // Two cases traced: a top at -90 is 92 deep, and 92 / 80 = 1.15 is past 1 even at distance 0.
    // From an eye at -5 to height 9, 7 of 14 metres are under water, so 500 away gives 0.5 * 500 /
    // 200 = 1.25, also past 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        const SeaShading::Block sea = SeaShading::of(surface, {0.0f, c.eyeHeight, 0.0f}, glm::vec3(0.5f), now());
        EXPECT_EQ(SeaShading::modeOf(sea, c.lowest, c.highest, c.nearest), c.mode);
    }
    // The heights span y = 2 as a waterline piece's would, so only the missing surface can make
    // this one plain.
    EXPECT_EQ(
        SeaShading::modeOf(SeaShading::of(nullptr, {0.0f, 5.0f, 0.0f}, glm::vec3(0.5f), now()), -10.0f, 9.0f, 10.0f),
        SeaShading::Mode::Plain)
        << "without a surface nothing shows the sea";
}

}  // namespace sea_effects_test
