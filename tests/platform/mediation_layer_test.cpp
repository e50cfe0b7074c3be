/*
 * Drives the ad layer of a fresh world per test and checks what it records, what it puts on screen
 * and when it calls back. Requests are recorded whether or not they are served; serving also needs
 * a started layer and, for interstitials and rewarded videos, a free screen. Ads run out as the
 * world steps its frames, so a test asks for an ad, lets time pass with runFor and then looks at
 * the callbacks. Consent travels through the world's settings to the networks when they start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/mediation_layer.h"
#include "platform/world/world.h"
#include "platform/settings/settings_store.h"

using namespace fw;

namespace mediation_test {

constexpr float kAdFrame = 0.1f;

// Steps whole frames of kAdFrame real seconds.
void runFor(World& world, float seconds) {
    // The second argument is a frame rate: 1 / 0.1 gives 10 frames a second, so runFor(world,
    // 30.0f) steps about 300 frames.
    world.run(seconds, 1.0f / kAdFrame);
}

}  // namespace mediation_test

using namespace mediation_test;

TEST(MediationLayer, ConsentIsStoredAndReachesTheNetworksOnceTheyRun) {
    World world;
    MediationLayer& ads = world.ads();
    EXPECT_FALSE(ads.UserConsentWasSet());

    ads.SetUserConsent(false);
    // A refusal is stored as 2 and agreement as 1, so a refusal still counts as an answer given.
    EXPECT_EQ(world.settings().getInt("UserConsent"), 2);
    EXPECT_TRUE(ads.UserConsentWasSet());
    EXPECT_EQ(ads.networkConsent(), std::nullopt) << "no network runs before Initialize";

    ads.Initialize();
    EXPECT_EQ(ads.networkConsent(), false) << "networks start with the stored answer";

    ads.SetUserConsent(true);
    EXPECT_EQ(world.settings().getInt("UserConsent"), 1);
    EXPECT_EQ(ads.networkConsent(), true) << "a later answer is handed to the running networks";
    // Only the two SetUserConsent calls count here; handing the stored answer over during
    // Initialize adds no consent request.
    EXPECT_EQ(ads.count(AdRequestKind::Consent), 2);
}

TEST(MediationLayer, CcpaConsentAloneCountsAsSet) {
    World world;
    // Written straight to the settings, so the UserConsent key stays unset and this key alone has
    // to supply the answer.
    world.settings().setInt("CcpaConsent", 1);
    EXPECT_TRUE(world.ads().UserConsentWasSet());
    world.ads().Initialize();
    EXPECT_EQ(world.ads().networkConsent(), true);
}

TEST(MediationLayer, OnlyTheFirstInitializeStartsTheNetworks) {
    World world;
    MediationLayer& ads = world.ads();
    world.settings().setInt("UserConsent", 1);
    ads.Initialize();
    world.settings().setInt("UserConsent", 2);  // behind the layer's back: a restart would pick it up
    ads.Initialize();
    ads.Initialize();
    EXPECT_EQ(ads.networkStarts(), 1);
    // Still the 1 read by the first Initialize, although the settings now hold 2.
    EXPECT_EQ(ads.networkConsent(), true);
    EXPECT_EQ(ads.count(AdRequestKind::Initialize), 3) << "every call is still recorded";
}

TEST(MediationLayer, NothingIsServedBeforeInitialize) {
    World world;
    MediationLayer& ads = world.ads();
    int callbacks = 0;
    ads.ShowInterstitial(AdNetwork::AdMob, [&] { ++callbacks; });
    ads.ShowRewardedVideo([&](bool) { ++callbacks; });
    ads.ShowBanner(BannerPosition::Top, BannerType::Smart);
    EXPECT_FALSE(ads.shownAd());
    EXPECT_FALSE(ads.bannerShown());
    runFor(world, 30.0f);
    EXPECT_EQ(callbacks, 0) << "an ad never shown never closes";
    EXPECT_EQ(ads.count(AdRequestKind::Interstitial, AdNetwork::AdMob), 1);
    EXPECT_EQ(ads.count(AdRequestKind::Rewarded), 1);
    EXPECT_EQ(ads.count(AdRequestKind::Banner), 1);
}

TEST(MediationLayer, InterstitialClosesAfterItsLengthInRealTimeEvenWhilePaused) {
    World world;
    MediationLayer& ads = world.ads();
    ads.Initialize();
    // Scale 0 stops game time, so the ad can only close if its length is counted in real time.
    world.time().setTimeScale(0.0f);
    int closed = 0;
    ads.ShowInterstitial(AdNetwork::Vendor, [&] { ++closed; });
    ASSERT_TRUE(ads.shownAd());
    EXPECT_EQ(ads.shownAd()->network, AdNetwork::Vendor);

    // The run stops two frames short of the end and the next one goes one frame past it. The
    // margins keep rounding in the summed frame times from deciding the result.
    runFor(world, ads.interstitialSeconds - 2 * kAdFrame);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(ads.shownAd());
    runFor(world, 3 * kAdFrame);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads.shownAd());
    runFor(world, 10.0f);
    EXPECT_EQ(closed, 1) << "closes once";
}

TEST(MediationLayer, InterstitialWithoutCallbackCloses) {
    World world;
    world.ads().Initialize();
    world.ads().ShowInterstitial(AdNetwork::Facebook);
    runFor(world, world.ads().interstitialSeconds + kAdFrame);
    EXPECT_FALSE(world.ads().shownAd());
}

TEST(MediationLayer, RequestWhileAnAdIsOnScreenIsRecordedButNotServed) {
    World world;
    MediationLayer& ads = world.ads();
    ads.Initialize();
    std::vector<std::string> closed;
    ads.ShowInterstitial(AdNetwork::AdMob, [&] { closed.push_back("admob"); });
    // A request made while another ad is up is dropped, not queued: its callback never runs, yet
    // it still counts among the two interstitials recorded below.
    ads.ShowInterstitial(AdNetwork::Chartboost, [&] { closed.push_back("chartboost"); });
    ads.ShowRewardedVideo([&](bool) { closed.push_back("rewarded"); });
    EXPECT_EQ(ads.shownAd()->network, AdNetwork::AdMob);
    runFor(world, 30.0f);
    EXPECT_EQ(closed, std::vector<std::string>{"admob"});
    EXPECT_EQ(ads.count(AdRequestKind::Interstitial), 2);
}

TEST(MediationLayer, RewardedVideoCompletesOrIsClosedEarly) {
    struct Case {
        const char* name;
        bool skip;
        std::vector<bool> expected;
    };
    for (const Case& c : {Case{"watched to the end", false, {true}}, Case{"closed early", true, {false}}}) {
        SCOPED_TRACE(c.name);
        World world;
        MediationLayer& ads = world.ads();
        ads.Initialize();
        std::vector<bool> outcomes;
        ads.ShowRewardedVideo([&](bool completed) { outcomes.push_back(completed); });
        runFor(world, ads.rewardedVideoSeconds / 2);
        EXPECT_TRUE(outcomes.empty());
        if (c.skip) ads.closeRewardedVideo();
        // One more full length makes 1.5 lengths in all, past the end for the watched case. For
        // the case closed early it shows that the video does not report a second outcome when its
        // time would have run out.
        runFor(world, ads.rewardedVideoSeconds);
        EXPECT_EQ(outcomes, c.expected);
    }
}

TEST(MediationLayer, ClosingRewardedLeavesAnInterstitialAlone) {
    World world;
    MediationLayer& ads = world.ads();
    ads.Initialize();
    ads.ShowInterstitial(AdNetwork::AppLovin);
    // Closing a rewarded video looks at the kind of ad on screen, so with an interstitial up it
    // has no effect.
    ads.closeRewardedVideo();
    ASSERT_TRUE(ads.shownAd());
    EXPECT_EQ(ads.shownAd()->kind, AdRequestKind::Interstitial);
}

TEST(MediationLayer, ACloseCallbackMayAskForTheNextAd) {
    World world;
    MediationLayer& ads = world.ads();
    ads.Initialize();
    std::vector<bool> outcomes;
    // The callback runs inside closeRewardedVideo, and the screen must already count as free by
    // then. If the first video were still registered as shown, the nested request would be
    // recorded but not served.
    ads.ShowRewardedVideo([&](bool first) {
        outcomes.push_back(first);
        ads.ShowRewardedVideo([&](bool second) { outcomes.push_back(second); });
    });
    ads.closeRewardedVideo();
    ASSERT_TRUE(ads.shownAd()) << "the second video is on screen";
    runFor(world, ads.rewardedVideoSeconds + kAdFrame);
    // False comes from the first video, closed early, and true from the second, which ran its full
    // length.
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
}

TEST(MediationLayer, BannerShowsWhereAskedUntilHidden) {
    World world;
    MediationLayer& ads = world.ads();
    ads.Initialize();
    ads.ShowBanner(BannerPosition::Bottom, BannerType::Banner);
    ASSERT_TRUE(ads.bannerShown());
    EXPECT_EQ(ads.banner()->position, BannerPosition::Bottom);
    EXPECT_EQ(ads.banner()->type, BannerType::Banner);
    ads.HideBanner();
    EXPECT_FALSE(ads.bannerShown());
    EXPECT_EQ(ads.count(AdRequestKind::HideBanner), 1);
}

TEST(MediationLayer, ScreenLogKeepsLinesOnlyInDebugMode) {
    World world;
    MediationLayer& ads = world.ads();
    ads.ScreenWrite("hidden");
    // The flag is read when a line is written, so switching it on does not bring back the earlier
    // one.
    ads.debugMode = true;
    ads.ScreenWrite("shown");
    EXPECT_EQ(ads.screenLog(), std::vector<std::string>{"shown"});
}

TEST(MediationLayer, RequestsAreStampedCountedAndTraced) {
    World world;
    std::vector<nlohmann::json> traced;
    std::vector<nlohmann::json> closed;
    // The sink has to be in place before Initialize, or the first request would be missing from
    // the trace.
    world.trace().setSink([&](std::string_view kind, const nlohmann::json& fields) {
        if (kind == "ad_request") traced.push_back(fields);
        if (kind == "ad_closed") closed.push_back(fields);
    });
    MediationLayer& ads = world.ads();
    ads.Initialize();
    runFor(world, 3 * kAdFrame);
    ads.ShowInterstitial(AdNetwork::Chartboost);
    ads.ShowInterstitial(AdNetwork::AdMob);
    ads.HideBanner();

    // Initialize, two interstitials and HideBanner make four. The AdMob request is refused because
    // Chartboost is on screen, and HideBanner has no banner to hide, but both are recorded.
    ASSERT_EQ(ads.requests().size(), 4u);
    const AdRequest& chartboost = ads.requests()[1];
    EXPECT_EQ(chartboost.kind, AdRequestKind::Interstitial);
    EXPECT_EQ(chartboost.network, AdNetwork::Chartboost);
    EXPECT_NEAR(chartboost.time, 3 * kAdFrame, 1e-5);
    EXPECT_EQ(chartboost.frame, world.time().frameCount());
    EXPECT_EQ(ads.requests()[0].frame, 0);

    EXPECT_EQ(ads.count(AdRequestKind::Interstitial), 2);
    EXPECT_EQ(ads.count(AdRequestKind::Interstitial, AdNetwork::AdMob), 1);
    EXPECT_EQ(ads.count(AdRequestKind::Interstitial, AdNetwork::Vendor), 0);

    // Only the interstitials carry a network field, and the refused AdMob request is traced just
    // like the served one.
    const std::vector<nlohmann::json> expected = {{{"kind", "initialize"}},
                                                  {{"kind", "interstitial"}, {"network", "Chartboost"}},
                                                  {{"kind", "interstitial"}, {"network", "AdMob"}},
                                                  {{"kind", "hide_banner"}}};
    EXPECT_EQ(traced, expected);

    // One close is expected for two requests, since an ad that was never shown has nothing to
    // close. Running to the end reports completed as true.
    runFor(world, ads.interstitialSeconds + kAdFrame);
    const std::vector<nlohmann::json> closes = {
        {{"kind", "interstitial"}, {"network", "Chartboost"}, {"completed", true}}};
    EXPECT_EQ(closed, closes);
}
