/*
 * Checks which payout calls a rewarded-video button makes when its video is watched through,
 * closed early, not served, or outlives the button. OfferScene builds a world with a payout object
 * and a button, and fills the button's outcomes from JSON through its reflected fields, with
 * PathResolver turning paths into objects. The tests show the video, let world time pass and read
 * the counters on Payout. The last test invokes bindings directly, without a video, and looks for
 * their failures in the world's log.
 */
#include <gtest/gtest.h>
#include "platform/reflect/behaviour.h"

#include <stdexcept>
#include <string>

#include "platform/ads/mediation_layer.h"
#include "platform/ads/rewarded_video_button.h"
#include "platform/world/world.h"

using namespace fw;

namespace rewarded_button_test {

// Stands in for a payout component: a shop's reward or a level's skip and restart.
class Payout : public Behaviour<Payout, "Payout"> {
public:
    int watched = 0;
    int notWatched = 0;
    int coins = 0;
    void ifVideoWatched() { ++watched; }
    void ifVideoNotWatched() { ++notWatched; }
    void addCoins(int amount) { coins += amount; }
    void explode() { throw std::runtime_error("payout store is down"); }

    // Bindings find operations by these strings, so the names must match the ones in the authored
    // JSON and in the hand-made bindings below.
    static void describe(Registry<Payout>& r) {
        r.operation("ifVideoWatched", &Payout::ifVideoWatched);
        r.operation("ifVideoNotWatched", &Payout::ifVideoNotWatched);
        r.operation("addCoins", &Payout::addCoins);
        r.operation("explode", &Payout::explode);
    }
};

// Resolves object paths the way scene files write them.
class PathResolver : public ReferenceResolver {
public:
    explicit PathResolver(World& world) : world_(world) {}
    GameObject* object(const nlohmann::json& reference) override {
        // A reference that is no string and a path that matches nothing both end as null and
        // throw, so a mistyped path stops the scene from being built instead of leaving an outcome
        // without a target.
        GameObject* found = reference.is_string() ? world_.findPath(reference.get<std::string>()) : nullptr;
        if (!found) throw FieldError("an object path", jsonKind(reference));
        return found;
    }
    Component* component(const nlohmann::json& reference, std::string_view) override {
        // The outcomes name their component by a string beside the target, so a component
        // reference arriving here is unexpected and fails loudly.
        throw FieldError("no component references here", jsonKind(reference));
    }
    const void* asset(std::string_view, const nlohmann::json&) override { return nullptr; }

private:
    World& world_;
};

struct OfferScene {
    World world;
    // Both components belong to objects of the world; these pointers only observe them and must
    // not be used once the object has been destroyed.
    Payout* payout = nullptr;
    RewardedVideoButton* button = nullptr;

    // The button as a scene file authors it: outcomes bound to the payout object by path.
    OfferScene() {
        world.ads().Initialize();
        payout = &world.createObject("Payout").addComponent<Payout>();
        button = &world.createObject("Offer").addComponent<RewardedVideoButton>();
        // The watched outcome holds two calls, the second with the argument 500. Both have to run
        // for one video, which shows as watched 1 and coins 500.
        const nlohmann::json authored = {
            {"onWatched",
             {{{"target", "Payout"}, {"component", "Payout"}, {"operation", "ifVideoWatched"}},
              {{"target", "Payout"},
               {"component", "Payout"},
               {"operation", "addCoins"},
               {"arguments", {500}}}}},
            {"onNotWatched",
             {{{"target", "Payout"}, {"component", "Payout"}, {"operation", "ifVideoNotWatched"}}}}};
        PathResolver resolver(world);
        const TypeInfo& info = TypeInfo::of<RewardedVideoButton>();
        // The field lookup is dereferenced unchecked, so each key of the JSON must be a registered
        // field of the button. The resolver is a local and serves only while these reads run.
        for (const auto& [name, value] : authored.items()) info.field(name)->read(button, value, &resolver);
    }
    void runFor(float seconds) { world.run(seconds, 10.0f); }
};

}  // namespace rewarded_button_test

using namespace rewarded_button_test;

TEST(RewardedVideoButton, AuthoredOutcomesFollowHowTheVideoClosed) {
    struct Case {
        const char* name;
        bool skip;
        int watched, notWatched, coins;
    };
    for (const Case& c :
         {Case{"watched to the end", false, 1, 0, 500}, Case{"closed early", true, 0, 1, 0}}) {
        SCOPED_TRACE(c.name);
        OfferScene scene;
        // Show is called by its reflected name, as a binding would call it; the test takes a false
        // result as success, and the next line confirms that an ad is up.
        ASSERT_FALSE(TypeInfo::of<RewardedVideoButton>().call(*scene.button, "Show", {}));
        ASSERT_TRUE(scene.world.ads().shownAd());
        scene.runFor(1.0f);
        EXPECT_EQ(scene.payout->watched + scene.payout->notWatched, 0) << "nothing before the video closes";
        if (c.skip) scene.world.ads().closeRewardedVideo();
        // With the second already run, this goes past the end of an uncut video. For a video
        // closed early it shows that the watched outcome does not follow later on.
        scene.runFor(scene.world.ads().rewardedVideoSeconds);
        EXPECT_EQ(scene.payout->watched, c.watched);
        EXPECT_EQ(scene.payout->notWatched, c.notWatched);
        EXPECT_EQ(scene.payout->coins, c.coins);
    }
}

TEST(RewardedVideoButton, ButtonGoneBeforeTheVideoClosesInvokesNothing) {
    OfferScene scene;
    scene.button->Show();
    // The button goes while its video is still running. The video must close by itself in the time
    // that follows, without calling the payout through a button that is gone.
    scene.world.destroy(scene.button->gameObject());
    scene.runFor(scene.world.ads().rewardedVideoSeconds + 1.0f);
    EXPECT_EQ(scene.payout->watched, 0);
    EXPECT_FALSE(scene.world.ads().shownAd());
}

TEST(RewardedVideoButton, VideoNotServedInvokesNothing) {
    OfferScene scene;
    scene.world.ads().ShowInterstitial(AdNetwork::AdMob);  // the screen is taken
    scene.button->Show();
    scene.runFor(scene.world.ads().rewardedVideoSeconds + 1.0f);
    // The sum covers both outcomes: a video that never opened must not count as "not watched"
    // either.
    EXPECT_EQ(scene.payout->watched + scene.payout->notWatched, 0);
}

TEST(OperationBinding, FailuresAreLoggedAndNeverThrown) {
    OfferScene scene;
    GameObject& doomed = scene.world.createObject("Doomed");
    doomed.addComponent<Payout>();
    GameObject& payout = scene.payout->gameObject();
    // One binding for each way to fail: a target that is destroyed below, an operation that
    // throws, and a text where a whole number is expected.
    const std::vector<OperationBinding> bindings = {{doomed, "Payout", "ifVideoWatched", {}},
                                                    {payout, "Payout", "explode", {}},
                                                    {payout, "Payout", "addCoins", {"lots"}}};
    // Destroyed only after the binding was made, and followed by a step, so the binding holds a
    // target that once existed and is gone when invoked.
    scene.world.destroy(doomed);
    scene.world.step(0.1f);
    for (const OperationBinding& binding : bindings) EXPECT_NO_THROW(binding.invoke(scene.world));
    EXPECT_TRUE(scene.world.log().contains("Cannot call Payout.ifVideoWatched: its target object is gone."));
    EXPECT_TRUE(scene.world.log().contains("Cannot call Payout.explode: payout store is down"));
    EXPECT_TRUE(scene.world.log().contains(
        "Payout.addCoins: expected argument 1 as a whole number, found the string \"lots\""));
    // The argument is refused before addCoins is entered, so no coins were added.
    EXPECT_EQ(scene.payout->coins, 0);
}
