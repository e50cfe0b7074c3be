#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/reflect/behaviour.h"
#include "platform/settings/settings_error.h"
#include "platform/world/world.h"

using namespace fw;

namespace hook_test {

// Counts its Updates and runs an optional action from its Update.
class Ticker : public Behaviour<Ticker, "Ticker"> {
public:
    int updates = 0;
    int lateUpdates = 0;
    std::function<void()> onUpdate;
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { ++lateUpdates; }
    static void describe(Registry<Ticker>&) {}
};

// Declared the old way, without a Behaviour base: the world learns its hooks from the first calls.
class OldStyle : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Tickers on their own objects, started and running.
std::vector<Ticker*> startedTickers(World& world, int count) {
    std::vector<Ticker*> tickers;
    for (int i = 0; i < count; ++i)
        tickers.push_back(&world.createObject("t" + std::to_string(i)).addComponent<Ticker>());
    world.step(0.02f);
    return tickers;
}

}  // namespace hook_test

using namespace hook_test;

// Switching components off, on and away from inside the Update pass: every component that runs for the
// whole pass gets exactly one Update, and none that is off gets any.
TEST(HookLists, ChangesDuringThePassLeaveEveryRunningComponentOneUpdate) {
    World world;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 6; ++i)
        tickers.push_back(&world.createObject("t" + std::to_string(i)).addComponent<Ticker>());
    world.step(0.02f);  // all started and running
    tickers[5]->setEnabled(false);
    for (Ticker* ticker : tickers) ticker->updates = 0;

    tickers[2]->onUpdate = [&] {
        tickers[0]->setEnabled(false);              // already updated this pass
        tickers[4]->gameObject().SetActive(false);  // not yet updated
        world.destroy(*tickers[3]);                 // not yet updated
        tickers[5]->setEnabled(true);               // comes back during the pass
        tickers[2]->onUpdate = nullptr;
    };
    world.step(0.02f);
    EXPECT_EQ(tickers[0]->updates, 1);
    EXPECT_EQ(tickers[1]->updates, 1);
    EXPECT_EQ(tickers[2]->updates, 1);
    EXPECT_EQ(tickers[4]->updates, 0);
    EXPECT_EQ(tickers[5]->updates, 1);
    EXPECT_EQ(tickers[4]->lateUpdates, 1) << "LateUpdate before the pass only";

    world.step(0.02f);
    EXPECT_EQ(tickers[0]->updates, 1);
    EXPECT_EQ(tickers[1]->updates, 2);
    EXPECT_EQ(tickers[2]->updates, 2);
    EXPECT_EQ(tickers[4]->updates, 0);
    EXPECT_EQ(tickers[5]->updates, 2);

    tickers[0]->setEnabled(true);
    tickers[4]->gameObject().SetActive(true);
    world.step(0.02f);
    EXPECT_EQ(tickers[0]->updates, 2);
    EXPECT_EQ(tickers[4]->updates, 1);
}

TEST(HookLists, ComponentsWithoutABehaviourBaseStillGetTheirHooks) {
    World world;
    auto& old = world.createObject("old").addComponent<OldStyle>();
    world.createObject("plain").addComponent<Component>();
    world.run(0.1f);
    EXPECT_EQ(old.updates, 6);
    old.setEnabled(false);
    world.run(0.1f);
    old.setEnabled(true);
    world.run(0.1f);
    EXPECT_EQ(old.updates, 12);
}

// Components that come on during the pass run in it once, after the others, and keep their place in
// the list: one that comes on and goes off again in the same pass gets no call, one that a newcomer
// switches on is called in the same pass too, and every one runs once a frame from then on.
TEST(HookLists, ComponentsThatComeOnDuringThePassRunInItOnceAndKeepTheirPlace) {
    World world;
    const std::vector<Ticker*> tickers = startedTickers(world, 5);
    for (Ticker* ticker : {tickers[2], tickers[3], tickers[4]}) ticker->setEnabled(false);
    for (Ticker* ticker : tickers) ticker->updates = 0;

    tickers[0]->onUpdate = [&] {
        tickers[2]->setEnabled(true);  // brings tickers[3] on when it runs
        tickers[4]->setEnabled(true);
        tickers[4]->setEnabled(false);  // back off before its turn
        tickers[0]->onUpdate = nullptr;
    };
    tickers[2]->onUpdate = [&] {
        tickers[3]->setEnabled(true);
        tickers[2]->onUpdate = nullptr;
    };
    world.step(0.02f);
    const auto updates = [&] {
        std::vector<int> counts;
        for (const Ticker* ticker : tickers) counts.push_back(ticker->updates);
        return counts;
    };
    EXPECT_EQ(updates(), (std::vector<int>{1, 1, 1, 1, 0}));

    world.step(0.02f);
    EXPECT_EQ(updates(), (std::vector<int>{2, 2, 2, 2, 0}));
    tickers[1]->onUpdate = [&] {
        world.destroy(*tickers[2]);
        tickers[1]->onUpdate = nullptr;
    };
    world.step(0.02f);
    world.step(0.02f);
    EXPECT_EQ(tickers[0]->updates, 4);
    EXPECT_EQ(tickers[1]->updates, 4);
    EXPECT_EQ(tickers[3]->updates, 4);
    EXPECT_EQ(tickers[4]->updates, 0);
}

// A settings failure thrown from a hook is logged and the pass goes on: the components after it, and
// those that came on during the pass, still get their Update, and the one that threw runs again next
// frame.
TEST(HookLists, ASettingsFailureInOneUpdateIsLoggedAndThePassGoesOn) {
    World world;
    const std::vector<Ticker*> tickers = startedTickers(world, 4);
    tickers[3]->setEnabled(false);
    for (Ticker* ticker : tickers) ticker->updates = 0;
    const auto fail = [] { throw SettingsError("the disk is full"); };
    tickers[0]->onUpdate = [&] {
        tickers[3]->setEnabled(true);
        fail();
    };
    tickers[2]->onUpdate = fail;
    tickers[3]->onUpdate = fail;
    world.step(0.02f);
    for (const Ticker* ticker : tickers) EXPECT_EQ(ticker->updates, 1);
    EXPECT_EQ(world.log().count("Progress could not be saved or read: the disk is full"), 3u);

    for (Ticker* ticker : tickers) ticker->onUpdate = nullptr;
    world.step(0.02f);
    for (const Ticker* ticker : tickers) EXPECT_EQ(ticker->updates, 2);
}
