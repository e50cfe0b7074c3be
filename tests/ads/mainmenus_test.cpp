/*
 * Presses the test panel's buttons and reads from the mediation layer what reached it. The panel
 * holds no bridge passed in by the test; cases with a bridge add one to the same world and step a
 * frame before pressing.
 */
#include "mainmenus.h"

#include <gtest/gtest.h>

#include "bridge_fixture.h"
#include "platform/ads/mediation_layer.h"
#include "platform/world/world.h"

using namespace fw;
using namespace ads_test;

TEST(mainmenus, TestButtonsFireTheBridgesInterstitials) {
    struct Case {
        const char* button;
        AdNetwork network;
    };
    for (const Case& c : {Case{"Vendorcall", AdNetwork::Vendor}, Case{"ADmobCall", AdNetwork::AdMob},
                          Case{"FbIntcall", AdNetwork::Facebook}}) {
        SCOPED_TRACE(c.button);
        World world;
        addBridge(world);
        mainmenus& panel = world.createObject("TestPanel").addComponent<mainmenus>();
        world.step(0.1f);
        EXPECT_EQ(TypeInfo::of<mainmenus>().call(panel, c.button, {}), std::nullopt);
        // The total and the per-network count are both 1, so the button asked its own network and
        // no other.
        EXPECT_EQ(world.ads().count(AdRequestKind::Interstitial), 1);
        EXPECT_EQ(world.ads().count(AdRequestKind::Interstitial, c.network), 1);
    }
}

TEST(mainmenus, AdmobbannerWithdrawsTheBannerInTheSameCall) {
    World world;
    addBridge(world);
    mainmenus& panel = world.createObject("TestPanel").addComponent<mainmenus>();
    world.step(0.1f);
    panel.admobbanner();
    EXPECT_FALSE(world.ads().bannerShown());
    const auto& requests = world.ads().requests();
    // Stops the test on a shorter list, where size() - 2 would wrap around to a huge index.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].kind, AdRequestKind::Banner);
    EXPECT_EQ(requests.back().kind, AdRequestKind::HideBanner);
}

TEST(mainmenus, WithoutABridgeTheButtonsDoNothing) {
    World world;
    mainmenus& panel = world.createObject("TestPanel").addComponent<mainmenus>();
    panel.ADmobCall();
    panel.admobbanner();
    // With no bridge to start, not even an Initialize request may appear.
    EXPECT_TRUE(world.ads().requests().empty());
}
