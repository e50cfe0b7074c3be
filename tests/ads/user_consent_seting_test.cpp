/*
 * Follows the consent question from pop-up to stored answer to the ad networks. ConsentScene
 * supplies the hidden panel and its component, and the bridge is added before, after or not at
 * all, because either may start first and the networks must still start just once. A stored 1
 * means yes and 2 means no, while a missing key means the player has not been asked. Cases that
 * span several runs reopen one settings file, and the others keep to a single world.
 */
#include "user_consent_seting.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bridge_fixture.h"
#include "platform/ads/mediation_layer.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"
#include "temp_folder.h"

using namespace fw;
using namespace ads_test;

namespace {

// The consent pop-up as the start scene holds it: a hidden panel and the component that shows it.
struct ConsentScene {
    // Held by reference, so the world must be declared before the scene and outlive it.
    World& world;
    GameObject* popUp = nullptr;
    UserConsentSeting* consent = nullptr;

    explicit ConsentScene(World& w) : world(w) {
        world.construct([&] {
            popUp = &world.createObject("ConsentPopUp");
            popUp->SetActive(false);
            consent = &world.createObject("Consent").addComponent<UserConsentSeting>();
            consent->consentPopUp = popUp;
        });
    }
    int stored() const { return world.settings().getInt("UserConsent"); }
};

// Each open() reads the same file in the test's temporary folder, which is how one World's answers
// reach the next.
class UserConsentSetingRuns : public ::testing::Test {
protected:
    TempFolder dir{"consent"};
    std::unique_ptr<SettingsStore> open() { return SettingsStore::open(dir.path() / SettingsStore::kFileName); }
};

}  // namespace

TEST(UserConsentSeting, FirstRunAsksAndRecordsNothingBeforeTheAnswer) {
    World world;
    ConsentScene scene(world);
    addBridge(world);
    // Two seconds, or 20 frames, give the pop-up and the bridge ample time to record something by
    // mistake.
    world.run(2.0f, 1.0f / kFrame);
    EXPECT_TRUE(scene.popUp->activeSelf()) << "no consent stored: the pop-up asks";
    EXPECT_FALSE(world.settings().hasKey("UserConsent")) << "nothing is recorded before the player answers";
    EXPECT_EQ(world.ads().networkConsent(), false) << "the networks start without consent";

    scene.consent->SetNOConsent();
    EXPECT_EQ(scene.stored(), 2);
    EXPECT_FALSE(scene.popUp->activeSelf());
    EXPECT_EQ(world.ads().networkConsent(), false);
    // The bridge had already started the networks without consent, so the answer must update them
    // and not start them again.
    EXPECT_EQ(world.ads().networkStarts(), 1);
}

TEST_F(UserConsentSetingRuns, NoIsKeptAcrossRunsUntilTheResetAsksAgain) {
    {
        // The enclosing block ends this World before the next one opens the same file, as closing
        // the game would.
        World world(open());
        ConsentScene scene(world);  // made first, so it starts before the bridge
        addBridge(world);
        world.step(kFrame);
        scene.consent->SetNOConsent();
        EXPECT_EQ(world.ads().networkConsent(), false);
    }
    for (int run = 1; run <= 2; ++run) {
        // The block above was run 1, so loop values 1 and 2 are reported as runs 2 and 3.
        SCOPED_TRACE("run " + std::to_string(run + 1));
        World nextRun(open());
        addBridge(nextRun);  // this time the bridge starts first
        ConsentScene scene(nextRun);
        nextRun.run(1.0f, 1.0f / kFrame);
        EXPECT_FALSE(scene.popUp->activeSelf()) << "consent is stored: the pop-up stays hidden";
        // The bridge, starting first here, must not overwrite the stored 2 with an answer of its
        // own.
        EXPECT_EQ(scene.stored(), 2) << "the player's No stands";
        EXPECT_EQ(nextRun.ads().networkConsent(), false);
        EXPECT_EQ(nextRun.ads().networkStarts(), 1);
    }
    // The main menu's reset deletes every key: the next start asks again.
    open()->deleteAll();
    World afterReset(open());
    addBridge(afterReset);
    ConsentScene scene(afterReset);
    afterReset.step(kFrame);
    EXPECT_TRUE(scene.popUp->activeSelf());
}

// The answer comes before any bridge exists, so the consent component has to reach the layer by
// itself. The bridge added afterwards finds the stored 1 and must leave the count of network
// starts at 1.
TEST(UserConsentSeting, YesStoresConsentAndTheBridgeKeepsIt) {
    World world;
    ConsentScene scene(world);
    world.step(kFrame);
    scene.consent->SetYesConsent();
    EXPECT_EQ(scene.stored(), 1);
    EXPECT_EQ(world.ads().networkConsent(), true);
    EXPECT_FALSE(scene.popUp->activeSelf());
    addBridge(world);
    world.step(kFrame);
    EXPECT_EQ(scene.stored(), 1);
    EXPECT_EQ(world.ads().networkConsent(), true);
    EXPECT_EQ(world.ads().networkStarts(), 1);
}

TEST(UserConsentSeting, StoredConsentKeepsThePopUpHiddenAndInitializesOnce) {
    // Either key alone is enough to keep the question from being asked.
    for (const char* key : {"UserConsent", "CcpaConsent"}) {
        SCOPED_TRACE(key);
        World world;
        world.settings().setInt(key, 1);
        ConsentScene scene(world);
        world.step(kFrame);
        // A second frame would expose an initialization repeated on every update; with no bridge
        // here, the single start comes from the consent component.
        world.step(kFrame);
        EXPECT_FALSE(scene.popUp->activeSelf());
        EXPECT_EQ(world.ads().networkStarts(), 1);
        EXPECT_EQ(world.ads().count(AdRequestKind::Initialize), 1);
    }
}

// An address needs a scheme that starts with a letter, something after the colon and no spaces.
// The scheme need not be a web one, as the market: row shows.
TEST(UserConsentSeting, PrivacyPoliceOpensOnlyARealAddress) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"jasdljklasd", false},
        {"", false},
        {"http:", false},
        {"://nowhere", false},
        {"1http://quillmoth.example", false},
        {"https://quillmoth.example/privacy policy", false},
        {"https://quillmoth.example/privacy", true},
        {"market://details?id=com.quillmoth.finwhirl", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        World world;
        ConsentScene scene(world);
        scene.consent->privacyPolicyUrl = c.url;
        EXPECT_EQ(TypeInfo::of<UserConsentSeting>().call(*scene.consent, "PrivacyPolice", {}), std::nullopt);
        // The whole list is compared, so a refused address must open nothing at all; the next
        // check ties the warning to exactly those rows.
        EXPECT_EQ(world.application().openedUrls(),
                  c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(world.log().contains("Privacy policy address is not valid: " + c.url), !c.opened);
    }
}

TEST(UserConsentSeting, DefaultPrivacyAddressIsTheAuthoredPlaceholder) {
    World world;
    ConsentScene scene(world);
    // No address is assigned first, so the component's own default is what gets refused.
    scene.consent->PrivacyPolice();
    EXPECT_TRUE(world.application().openedUrls().empty());
    ASSERT_FALSE(world.log().entries().empty());
    EXPECT_EQ(world.log().entries().back().level, LogLevel::Warning);
    EXPECT_EQ(world.log().entries().back().message, "Privacy policy address is not valid: jasdljklasd");
}
