/*
 * Records who hears of a trigger overlap, in what order and when. Gates are trigger boxes and
 * swimmers are character controllers; each carries a journal component writing to one list, which
 * thus gives the order of calls across both sides of a pair. The tests move a swimmer by setting
 * its transform and stepping the world, then mostly compare the whole list. Enters come from a
 * step, while disabling a collider or its object ends the overlap within that very call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/world/world.h"

using namespace fw;

namespace physics_trigger_test {

// Writes "<own object> enter|exit <other object>" into a shared journal.
class TriggerJournal : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    void OnTriggerEnter(Collider& other) override { note("enter", other); }
    void OnTriggerExit(Collider& other) override { note("exit", other); }

private:
    void note(const char* what, const Collider& other) {
        journal->push_back(gameObject().name + " " + what + " " + other.gameObject().name);
    }
};

// Deactivates its own object on the first entry, as one-shot course switches do.
class OneShot : public Component {
public:
    void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
};

class PhysicsTriggers : public ::testing::Test {
protected:
    // One unit thick along x, the axis on which the swimmers travel, and four wide on the others,
    // so a swimmer at the same height and depth cannot pass beside it.
    GameObject& gate(const std::string& name, glm::vec3 position) {
        GameObject& object = world.createObject(name);
        object.transform.localPosition = position;
        auto& box = object.addComponent<BoxCollider>();
        box.size = {1.0f, 4.0f, 4.0f};
        box.isTrigger = true;
        object.addComponent<TriggerJournal>().journal = &journal;
        return object;
    }
    GameObject& swimmer(const std::string& name, glm::vec3 position) {
        GameObject& object = world.createObject(name);
        object.transform.localPosition = position;
        object.addComponent<CharacterController>();
        object.addComponent<TriggerJournal>().journal = &journal;
        return object;
    }
    // Sets the position outright instead of calling Move(), so the test decides the exact place
    // and nothing can stop the swimmer on the way.
    void stepAt(GameObject& object, glm::vec3 position) {
        object.transform.localPosition = position;
        world.step(Time::fixedDeltaTime);
    }

    std::vector<std::string> journal;  // outlives the world, which reports exits as it tears down
    World world;
};

TEST_F(PhysicsTriggers, CrossingReportsEnterAndExitOnceToBothSidesInIdOrder) {
    // Registered in the opposite order to the crossing, so the names show that events of different
    // steps follow the path. Within one pair the gate comes first, having been registered before
    // the beast.
    gate("Second", {6.0f, 0.0f, 0.0f});
    gate("First", {3.0f, 0.0f, 0.0f});
    GameObject& beast = swimmer("Beast", {0.0f, 0.0f, 0.0f});
    // Small strides: the beast overlaps each gate for several steps.
    for (float x = 0.0f; x <= 9.0f; x += 0.25f) stepAt(beast, {x, 0.0f, 0.0f});
    EXPECT_EQ(journal,
              (std::vector<std::string>{"First enter Beast", "Beast enter First", "First exit Beast",
                                        "Beast exit First", "Second enter Beast", "Beast enter Second",
                                        "Second exit Beast", "Beast exit Second"}));
}

TEST_F(PhysicsTriggers, SameStepEventsFollowRegistrationOrderExitsFirst) {
    gate("A", {0.0f, 0.0f, 0.0f});
    gate("B", {20.0f, 0.0f, 0.0f});
    GameObject& beast = swimmer("Beast", {0.0f, 0.0f, 0.0f});
    world.step(Time::fixedDeltaTime);
    // Drops the enter at "A" from the step above, leaving just what the jump causes.
    journal.clear();
    // The jump from 0 to 20 ends one overlap and starts another in a single step, which is the
    // situation where exits must be reported before enters.
    stepAt(beast, {20.0f, 0.0f, 0.0f});
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A exit Beast", "Beast exit A", "B enter Beast", "Beast enter B"}));
}

// One pairing of a mover with a gate. The mover has either a controller or a plain sphere, and may
// carry a kinematic body as well; fires says whether the meeting is reported.
struct PairingCase {
    const char* name;
    bool moverIsTrigger;
    bool moverHasController;
    bool moverHasKinematicBody;
    bool gateIsTrigger;
    bool fires;
    // GoogleTest finds this by argument lookup and prints the case's name instead of its raw
    // bytes.
    friend void PrintTo(const PairingCase& c, std::ostream* out) { *out << c.name; }
};

class PhysicsTriggerPairing : public ::testing::TestWithParam<PairingCase> {};

TEST_P(PhysicsTriggerPairing, FiresOnlyForATriggerMetByAMovingCollider) {
    const PairingCase& c = GetParam();
    std::vector<std::string> journal;
    World world;
    GameObject& gateObject = world.createObject("Gate");
    gateObject.addComponent<BoxCollider>().isTrigger = c.gateIsTrigger;
    gateObject.addComponent<TriggerJournal>().journal = &journal;
    GameObject& mover = world.createObject("Mover");
    // Starts well clear of the gate and has one step there, so that the overlap arises from the
    // later move and not from being created in place.
    mover.transform.localPosition = {5.0f, 0.0f, 0.0f};
    if (c.moverHasController) {
        mover.addComponent<CharacterController>().isTrigger = c.moverIsTrigger;
    } else {
        mover.addComponent<SphereCollider>().isTrigger = c.moverIsTrigger;
    }
    if (c.moverHasKinematicBody) mover.addComponent<Rigidbody>().isKinematic = true;
    world.step(Time::fixedDeltaTime);
    mover.transform.localPosition = {0.2f, 0.0f, 0.0f};
    world.step(Time::fixedDeltaTime);
    // Asks whether there was an event, not which: order and pairing of the calls are covered by
    // the other tests.
    EXPECT_EQ(!journal.empty(), c.fires) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsTriggerPairing,
    ::testing::Values(PairingCase{"controller into trigger", false, true, false, true, true},
                      PairingCase{"kinematic body into trigger", false, false, true, true, true},
                      PairingCase{"moving trigger with kinematic body into solid", true, false, true, false,
                                  true},
                      PairingCase{"static solid moved into trigger", false, false, false, true, false},
                      PairingCase{"static trigger moved into trigger", true, false, false, true, false},
                      PairingCase{"controller into solid", false, true, false, false, false}),
    [](const auto& testCase) {
        std::string name = testCase.param.name;
        // GoogleTest accepts letters, digits and underscores in the names of parameterised tests,
        // so "controller into solid" becomes "controller_into_solid".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(PhysicsTriggers, DisablingEitherSideEndsTheOverlapAtOnce) {
    GameObject& gateObject = gate("Gate", {0.0f, 0.0f, 0.0f});
    GameObject& beast = swimmer("Beast", {0.0f, 0.0f, 0.0f});
    world.step(Time::fixedDeltaTime);
    journal.clear();

    // The exits must be in the journal when this call returns, before another step. Just the
    // collider goes off, so the gate's journal still works and both sides are heard.
    gateObject.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gate exit Beast", "Beast exit Gate"}));
    world.step(Time::fixedDeltaTime);
    EXPECT_EQ(journal.size(), 2u) << "a disabled trigger stays silent";

    gateObject.getComponent<BoxCollider>()->setEnabled(true);
    // Coming back is different from leaving: the overlap has to be found again by a step before
    // the enter is reported.
    world.step(Time::fixedDeltaTime);
    EXPECT_EQ(journal.back(), "Beast enter Gate");
    journal.clear();

    // The deactivated object's own components are off, so only the gate hears of it.
    beast.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gate exit Beast"}));
}

TEST_F(PhysicsTriggers, AHandlerEndingTheOverlapStillLetsBothSidesHearTheEnterFirst) {
    GameObject& activator = gate("Activator", {0.0f, 0.0f, 0.0f});
    // Added after the journal component, and it switches the gate off while the enter is still
    // being reported. The beast must get its enter all the same, and then the exit; the gate's own
    // exit goes unheard because its components are off by then.
    activator.addComponent<OneShot>();
    swimmer("Beast", {0.0f, 0.0f, 0.0f});
    world.step(Time::fixedDeltaTime);
    // A second step shows that the ended pair is not reported again.
    world.step(Time::fixedDeltaTime);
    EXPECT_EQ(journal, (std::vector<std::string>{"Activator enter Beast", "Beast enter Activator",
                                                 "Beast exit Activator"}));
    EXPECT_FALSE(activator.activeSelf());
}

// The gate hears the dying beast leave; the beast itself hears nothing more once its destroy is asked.
TEST_F(PhysicsTriggers, DestroyedMoverLeavesWithAnExitAndNoDanglingPair) {
    gate("Gate", {0.0f, 0.0f, 0.0f});
    GameObject& beast = swimmer("Beast", {0.0f, 0.0f, 0.0f});
    world.step(Time::fixedDeltaTime);
    world.destroy(beast);
    world.step(Time::fixedDeltaTime);
    // One more step after the beast is gone: a pair still held for it would be visited here and
    // could add a second exit.
    world.step(Time::fixedDeltaTime);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gate enter Beast", "Beast enter Gate", "Gate exit Beast"}));
}

}  // namespace physics_trigger_test
