#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/reflect/behaviour.h"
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
