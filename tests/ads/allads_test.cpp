/*
 * Checks the ad bridge against a real World and reads the results from the mediation layer's
 * request list, screen log and consent state. Most cases build a StartedBridge, which steps one
 * frame so that the bridge has started before anything is called on it. Operations are called
 * directly or by name through TypeInfo, the second way also proving that the name is registered.
 * Table-driven cases build a fresh world per row, so requests and settings cannot leak from one
 * row to the next.
 */
#include "allads.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bridge_fixture.h"
#include "platform/ads/mediation_layer.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

using namespace fw;
using namespace ads_test;

namespace {

// A world whose bridge has started.
struct StartedBridge {
    // Must stay declared before the bridge, whose initializer already uses it; members are built
    // in declaration order.
    World world;
    Allads& bridge = addBridge(world);
    StartedBridge() { world.step(kFrame); }
    MediationLayer& ads() { return world.ads(); }
    // World::run takes a frame rate, so the 0.1 s frame is passed as 1 / 0.1 = 10 frames a second.
    void runFor(float seconds) { world.run(seconds, 1.0f / kFrame); }
};

}  // namespace

TEST(Allads, StartInitializesTheLayerWithTheStoredConsentAndRecordsNone) {
    // Only a stored 1 counts as consent; a stored 2 and a missing key both start the networks
    // without it.
    const struct {
        std::optional<int> stored;
        bool consent;
    } cases[] = {{std::nullopt, false}, {2, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        World world;
        if (c.stored) world.settings().setInt("UserConsent", *c.stored);
        addBridge(world);
        world.step(kFrame);
        EXPECT_TRUE(world.ads().isInitialized());
        EXPECT_EQ(world.ads().networkConsent(), c.consent);
        EXPECT_EQ(world.ads().count(AdRequestKind::Consent), 0) << "the bridge records no answer";
        // A missing key must stay missing, or the bridge would have answered for the player.
        EXPECT_EQ(world.settings().hasKey("UserConsent"), c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(world.settings().getInt("UserConsent"), *c.stored);
        }
    }
}

TEST(Allads, OneBridgeSurvivesReloadingItsSceneAndLeavesWithItsObject) {
    World world;
    // Loading the scene again runs this builder again, which creates a second bridge beside the
    // surviving one.
    world.scenes().add("MainMenu", 0, [](World& w) { w.createObject("Allads").addComponent<Allads>(); });
    ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    world.step(kFrame);
    Allads* first = Allads::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(world.survivesLoads(first->gameObject()));

    world.scenes().LoadScene("MainMenu");
    world.step(kFrame);  // the load lands at the end of this frame; the copy asks to go
    world.step(kFrame);  // and is gone at the end of this one
    EXPECT_EQ(Allads::instance.get(), first);
    EXPECT_EQ(world.findObjectsOfType<Allads>(true).size(), 1u);
    // A count of 1 shows that the copy went away before it could initialize the layer a second
    // time.
    EXPECT_EQ(world.ads().count(AdRequestKind::Initialize), 1) << "the copy never started";

    world.destroy(first->gameObject());
    world.step(kFrame);
    // The static instance must not keep pointing at a destroyed bridge.
    EXPECT_FALSE(Allads::instance);
}

TEST(Allads, EachOperationAsksTheLayerForItsAd) {
    struct Case {
        const char* operation;
        AdRequestKind kind;
        std::optional<AdNetwork> network;
    };
    const Case cases[] = {
        {"AdmobInt", AdRequestKind::Interstitial, AdNetwork::AdMob},
        {"FbIntAd", AdRequestKind::Interstitial, AdNetwork::Facebook},
        {"Vendorads", AdRequestKind::Interstitial, AdNetwork::Vendor},
        {"ChartBoostIntAd", AdRequestKind::Interstitial, AdNetwork::Chartboost},
        {"ApplovinAd", AdRequestKind::Interstitial, AdNetwork::AppLovin},
        {"AdmobBannershow", AdRequestKind::Banner, std::nullopt},
        {"AdmobBannerHide", AdRequestKind::HideBanner, std::nullopt},
        {"ShowRewardedVideo", AdRequestKind::Rewarded, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        StartedBridge scene;
        // Starting the bridge has already made requests, so the operation is measured as exactly
        // one more than this count.
        const std::size_t before = scene.ads().requests().size();
        EXPECT_EQ(TypeInfo::of<Allads>().call(scene.bridge, c.operation, {}), std::nullopt);
        ASSERT_EQ(scene.ads().requests().size(), before + 1);
        EXPECT_EQ(scene.ads().requests().back().kind, c.kind);
        EXPECT_EQ(scene.ads().requests().back().network, c.network);
    }
}

TEST(Allads, BannerGoesToTheTopAsASmartBannerUntilHidden) {
    StartedBridge scene;
    scene.bridge.AdmobBannershow();
    ASSERT_TRUE(scene.ads().bannerShown());
    EXPECT_EQ(scene.ads().banner()->position, BannerPosition::Top);
    EXPECT_EQ(scene.ads().banner()->type, BannerType::Smart);
    scene.bridge.AdmobBannerHide();
    EXPECT_FALSE(scene.ads().bannerShown());
}

// The text on screen depends on debugMode, and its True or False on whether the video ran to its
// end. Settings and log must match their earlier state in all four rows, so a reward paid here
// would fail the test.
TEST(Allads, RewardedVideoWritesItsOutcomeOnlyInDebugMode) {
    struct Case {
        const char* name;
        bool debug;
        bool skip;
        std::vector<std::string> screen;
    };
    const Case cases[] = {
        {"debug, watched", true, false, {"Closed rewarded from:  -> Completed True"}},
        {"debug, closed early", true, true, {"Closed rewarded from:  -> Completed False"}},
        {"no debug, watched", false, false, {}},
        {"no debug, closed early", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartedBridge scene;
        scene.ads().debugMode = c.debug;
        // A copy rather than a reference, as the comparison below needs the values from before the
        // video.
        const auto settingsBefore = scene.world.settings().entries();
        const std::size_t logBefore = scene.world.log().entries().size();
        scene.bridge.ShowRewardedVideo();
        if (c.skip) scene.ads().closeRewardedVideo();
        // Runs one frame past the video's length, so a video that was not skipped has closed by
        // the time of the checks.
        scene.runFor(scene.ads().rewardedVideoSeconds + kFrame);
        EXPECT_FALSE(scene.ads().shownAd());
        EXPECT_EQ(scene.ads().screenLog(), c.screen);
        EXPECT_EQ(scene.world.settings().entries(), settingsBefore) << "a rewarded video pays nothing itself";
        EXPECT_EQ(scene.world.log().entries().size(), logBefore);
    }
}

// The bridge is destroyed while the video is still showing, so its closing must not reach back
// into the dead object, even with debugMode on.
TEST(Allads, RewardedVideoClosingAfterTheBridgeIsGoneWritesNothing) {
    StartedBridge scene;
    scene.ads().debugMode = true;
    scene.bridge.ShowRewardedVideo();
    scene.world.destroy(scene.bridge.gameObject());
    scene.runFor(scene.ads().rewardedVideoSeconds + kFrame);
    EXPECT_TRUE(scene.ads().screenLog().empty());
}

TEST(Allads, InterstitialClosedWritesOnlyInDebugMode) {
    // The trailing space is part of the expected text, because the screen log is compared as whole
    // strings.
    const std::string line = "Interstitial closed from: AdMob -> Resume Game ";
    StartedBridge scene;
    EXPECT_EQ(TypeInfo::of<Allads>().call(scene.bridge, "InterstitialClosed", {"AdMob"}), std::nullopt);
    EXPECT_FALSE(scene.world.log().contains(line));
    EXPECT_TRUE(scene.ads().screenLog().empty());

    scene.ads().debugMode = true;
    scene.bridge.InterstitialClosed("AdMob");
    EXPECT_EQ(scene.world.log().count(line), 1u);
    EXPECT_EQ(scene.ads().screenLog(), std::vector<std::string>{line});
}

TEST(Allads, RestartLoadsTheAdTestScene) {
    StartedBridge scene;
    scene.world.scenes().add("TestAdsScene 1", 1, [](World& w) { w.createObject("TestPanel"); });
    scene.bridge.restart();
    // A requested load lands at the end of a frame, so the new scene can be checked only after
    // this step.
    scene.world.step(kFrame);
    EXPECT_EQ(scene.world.scenes().activeSceneName(), "TestAdsScene 1");
    EXPECT_NE(scene.world.find("TestPanel"), nullptr);
    EXPECT_EQ(Allads::instance.get(), &scene.bridge) << "the bridge rides along";
}
