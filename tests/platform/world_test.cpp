/*
 * Pins down the rules a World keeps: the order of lifecycle calls, when references go empty, which
 * world class-wide values belong to, how routines wait, how reflection calls are checked and when
 * scenes change. Most checks step the world by whole frames and compare what was recorded before
 * and after, because destruction and scene loads take effect at the end of a frame. Probe supplies
 * the records, through a journal of its lifecycle calls and a list of times from its routine.
 * Whatever a component writes to is declared before the world, which may still write to it while
 * ending.
 */
#include <gtest/gtest.h>

#include "platform/ads/mediation_layer.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/reflect/behaviour.h"
#include "platform/world/world.h"

using namespace fw;

namespace probe_test {

// Records its lifecycle calls into a shared journal.
class Probe : public Behaviour<Probe, "Probe"> {
public:
    // Borrowed from the test; while it is null the probe records nothing.
    std::vector<std::string>* journal = nullptr;
    int counter = 0;
    std::string label;

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void OnDestroy() override { note("OnDestroy"); }

    void Bump() { ++counter; }
    void Add(int amount, std::string text) {
        counter += amount;
        label = std::move(text);
    }

    // Leaves four marks around three kinds of wait: game time, one frame, then unscaled time. The
    // number of marks tells a test how far the routine has got. The list is written after each
    // wait, so it must outlive the routine.
    Routine Sequence(std::vector<float>* marks) {
        marks->push_back(world().time().time());
        co_await wait_seconds(1.0f);
        marks->push_back(world().time().time());
        co_await next_frame();
        marks->push_back(world().time().time());
        co_await wait_unscaled(0.5f);
        marks->push_back(world().time().time());
    }

    // Only what is named here can be reached through reflection; Add's argument types are checked
    // against its signature when it is called by name.
    static void describe(Registry<Probe>& r) {
        r.field("counter", &Probe::counter);
        r.field("label", &Probe::label);
        r.operation("Bump", &Probe::Bump);
        r.operation("Add", &Probe::Add);
    }

private:
    void note(const char* what) {
        if (journal) journal->push_back(gameObject().name + "." + what);
    }
};

// Filters its own copy, so the caller's journal stays whole.
std::vector<std::string> lifecycleOnly(std::vector<std::string> journal) {
    std::erase_if(journal, [](const std::string& line) { return line.ends_with(".Update"); });
    return journal;
}

}  // namespace probe_test

using namespace probe_test;

TEST(World, LifecycleRunsInFrameOrderAndHonoursActivation) {
    std::vector<std::string> journal;  // outlives the world, which writes to it as it ends
    World world;
    GameObject* child = nullptr;
    // Awake is held back until the construct block ends, which gives the journal time to be set.
    // The child is switched off before its probe is added, so it does not wake with the root.
    world.construct([&] {
        GameObject& root = world.createObject("root");
        root.addComponent<Probe>().journal = &journal;
        child = &world.createObject("child", &root);
        child->SetActive(false);
        child->addComponent<Probe>().journal = &journal;
    });
    EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable"}));

    // Start waits for the first frame and comes just before the first Update.
    world.step(1.0f / 60);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "root.Start", "root.Update"}));

    journal.clear();
    child->SetActive(true);
    world.step(1.0f / 60);
    // The child wakes only now, on its first activation. Its Start comes before any Update of the
    // frame, and the root then updates ahead of the child.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start",
                                                 "root.Update", "child.Update"}));

    journal.clear();
    world.findPath("root")->SetActive(false);  // the child goes inactive with its parent
    world.step(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"root.OnDisable", "child.OnDisable"}));

    journal.clear();
    world.destroy(*world.findPath("root"));
    EXPECT_NE(world.findPath("root"), nullptr) << "destroy waits for the end of the frame";
    world.step(1.0f / 60);
    // Children are destroyed before their parent. No OnDisable appears, as both objects were
    // already inactive.
    EXPECT_EQ(lifecycleOnly(journal), (std::vector<std::string>{"child.OnDestroy", "root.OnDestroy"}));
    EXPECT_EQ(world.findPath("root"), nullptr);
}

TEST(World, RefsReadEmptyOnceTheTargetIsDestroyed) {
    World world;
    GameObject& object = world.createObject("thing");
    Probe& probe = object.addComponent<Probe>();
    Ref<GameObject> objectRef = object;
    Ref<Probe> probeRef = probe;
    world.destroy(object);
    // Destruction is only queued here, so both references still hold until the step ends the
    // frame.
    EXPECT_TRUE(objectRef && probeRef);
    world.step(0.02f);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(probeRef);
    // The freed slot is reused by the next object, but the old reference stays empty.
    GameObject& next = world.createObject("next");
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(Ref<GameObject>(next));
}

namespace probe_test {

// A singleton in the game's way: it claims the class-wide instance when it wakes and counts the loads
// it has seen in a class-wide number.
class Keeper : public Component {
public:
    // One value for each world instead of one for the program: a read or write goes to whichever
    // world is current at that moment.
    static inline WorldLocal<Ref<Keeper>> instance;
    static inline WorldLocal<int> loadsSeen{0};
    void Awake() override {
        instance = this;
        ++loadsSeen;
    }
};

}  // namespace probe_test

TEST(World, HandlesAndClassWideValuesBelongToTheirWorld) {
    // Held by pointer so that it can be ended below while the newer world lives on.
    auto first = std::make_unique<World>();
    World second;  // newest, so it is the current world on this thread outside any scope
    GameObject& mine = first->createObject("mine");
    GameObject& theirs = second.createObject("theirs");
    // Equal slot numbers make the next check count: looking the handle up in the current world,
    // second, would find "theirs" instead of "mine".
    ASSERT_EQ(mine.handle().index, theirs.handle().index) << "each world counts its own slots";
    EXPECT_EQ(Ref<GameObject>(mine).get(), &mine);

    second.construct([&] { second.createObject("keeper").addComponent<Keeper>(); });
    // This keeper wakes with first as the current world, so it claims first's instance and count.
    // Second therefore still sees its own keeper and a count of 1, not 2.
    first->construct([&] { mine.addComponent<Keeper>(); });
    EXPECT_EQ(Keeper::instance->gameObject().name, "keeper");
    EXPECT_EQ(Keeper::loadsSeen, 1);
    {
        // The returned object keeps first current until the closing brace, so it has to be held in
        // a variable.
        const auto current = first->makeCurrent();
        EXPECT_EQ(Keeper::instance.get(), mine.getComponent<Keeper>());
        Keeper::loadsSeen = 7;
    }
    EXPECT_EQ(Keeper::loadsSeen, 1);

    // Scene loads keep a world's values.
    second.scenes().add("Next", 0, [](World& w) { w.createObject("next"); });
    ASSERT_TRUE(second.loadSceneNow("Next"));
    EXPECT_FALSE(Keeper::instance) << "the keeper went with its scene";
    // The count outlives the scene load, and so does the instance value, though the reference in
    // it now reads empty.
    EXPECT_EQ(Keeper::loadsSeen, 1);

    // A world made while another builds is the newest once that is done; a world gone leaves the
    // newest remaining one current.
    std::unique_ptr<World> third;
    second.construct([&] {
        second.createObject("keeper").addComponent<Keeper>();
        third = std::make_unique<World>();
    });
    // The new keeper was counted in second, the world that built it, even though third was made
    // during the same block. Second's count went from 1 to 2, which shows once third is gone.
    EXPECT_EQ(Keeper::loadsSeen, 0) << "the third world's own count";
    third.reset();
    EXPECT_EQ(Keeper::loadsSeen, 2);
    // Ending a world that is not current changes nothing for the one that is.
    first.reset();
    EXPECT_EQ(Keeper::loadsSeen, 2);
}

TEST(World, RoutinesWaitInGameTimeAndStandStillAtTimeScaleZero) {
    World world;
    Probe& probe = world.createObject("owner").addComponent<Probe>();
    std::vector<float> marks;
    world.step(0.1f);
    probe.StartCoroutine(probe.Sequence(&marks));
    ASSERT_EQ(marks.size(), 1u) << "a sequence runs to its first wait at once";

    world.time().setTimeScale(0.0f);
    world.run(3.0f, 10.0f);
    EXPECT_EQ(marks.size(), 1u) << "game-time waits stand still while paused";

    world.time().setTimeScale(1.0f);
    // Ten frames of 0.1 s finish the one-second wait, which had made no progress during the three
    // seconds at scale zero.
    world.run(1.0f, 10.0f);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[1] - marks[0], 1.0f, 1e-4);
    // The second wait ends on the very next frame, whatever its length.
    world.step(0.1f);
    ASSERT_EQ(marks.size(), 3u);

    world.time().setTimeScale(0.0f);  // unscaled waits go on regardless
    world.run(0.5f, 10.0f);
    EXPECT_EQ(marks.size(), 4u);
}

// An interstitial or rewarded video takes the screen: the game under it goes on where it was held.
TEST(World, AFullScreenAdHoldsTimeRoutinesPhysicsAndSoundUntilItCloses) {
    // The journal and the marks outlive the world, which writes to them as it ends.
    std::vector<std::string> journal;
    std::vector<float> marks;
    World world;
    world.ads().Initialize();
    Probe& probe = world.createObject("owner").addComponent<Probe>();
    probe.journal = &journal;
    GameObject& ball = world.createObject("Ball");
    // Nothing lies beneath the ball, so its height falls in any frame where physics runs.
    ball.transform.localPosition = {0.0f, 100.0f, 0.0f};
    ball.addComponent<SphereCollider>().radius = 0.5f;
    ball.addComponent<Rigidbody>();
    world.run(0.5f, 10.0f);
    probe.StartCoroutine(probe.Sequence(&marks));

    // Both kinds of ad must hold the game alike, and the second round starts with the routine
    // partway through its waits.
    for (const bool rewarded : {false, true}) {
        if (rewarded) {
            world.ads().ShowRewardedVideo([](bool) {});
        } else {
            world.ads().ShowInterstitial(AdNetwork::AdMob);
        }
        world.step(0.1f);  // the ad comes up at the end of the frame that asked for it
        // Taken once the ad is up, so the frame that asked for it is not counted against the hold.
        const float time = world.time().time();
        const float height = ball.transform.position().y;
        const std::size_t updates = journal.size();
        const std::size_t marked = marks.size();
        world.run(2.0f, 10.0f);
        ASSERT_TRUE(world.ads().shownAd());
        // Compared exactly, since even one small step of time under the ad would be a fault.
        EXPECT_EQ(world.time().time(), time) << "rewarded " << rewarded;
        EXPECT_EQ(ball.transform.position().y, height) << "rewarded " << rewarded;
        EXPECT_EQ(journal.size(), updates) << "no Update runs under the ad";
        EXPECT_EQ(marks.size(), marked) << "the routine's waits stand still, unscaled ones too";
        EXPECT_TRUE(world.audio().paused());

        world.ads().closeShownAd();
        world.step(0.1f);
        EXPECT_FALSE(world.audio().paused());
        // Only the 0.1 s frame after closing is added; the two seconds under the ad are not made
        // up later.
        EXPECT_NEAR(world.time().time(), time + 0.1f, 1e-5) << "game time goes on from where it was held";
        EXPECT_LT(ball.transform.position().y, height);
        EXPECT_GT(journal.size(), updates);
        // Gives the routine time to move on. A round plays 0.1 + 0.1 + 1.0 = 1.2 s outside the ad,
        // so the first covers the one-second wait and the next-frame wait, and the second covers
        // the unscaled half second.
        world.run(1.0f, 10.0f);
    }
    EXPECT_EQ(marks.size(), 4u) << "the routine went on after the ads";
}

TEST(World, RoutinesEndWithTheirOwner) {
    World world;
    GameObject& owner = world.createObject("owner");
    Probe& probe = owner.addComponent<Probe>();
    std::vector<float> marks;
    probe.StartCoroutine(probe.Sequence(&marks));
    owner.SetActive(false);  // deactivation does not stop a sequence
    world.run(1.0f, 10.0f);
    EXPECT_EQ(marks.size(), 2u);
    world.destroy(owner);
    world.step(0.1f);
    // Destroying the owner drops its routine during the unscaled wait, so the fourth mark is not
    // written.
    EXPECT_EQ(world.routines().running(), 0u);
}

TEST(World, ReflectionCallsOperationsWithCheckedArguments) {
    World world;
    Probe& probe = world.createObject("p").addComponent<Probe>();
    const TypeInfo& info = TypeInfo::of<Probe>();
    EXPECT_EQ(info.name(), "Probe");
    // The default comes from the member's own initialiser.
    EXPECT_EQ(info.field("counter")->defaultValue, 0);

    // An empty result means the call went through; a failed call returns its message instead.
    EXPECT_EQ(info.call(probe, "Bump", {}), std::nullopt);
    EXPECT_EQ(info.call(probe, "Add", {4, "four"}), std::nullopt);
    // Bump gave 1 and Add gave 4.
    EXPECT_EQ(probe.counter, 5);
    EXPECT_EQ(probe.label, "four");

    EXPECT_EQ(info.call(probe, "Nope", {}).value(), "Probe has no operation Nope");
    EXPECT_EQ(info.call(probe, "Add", {1}).value(), "Probe.Add takes 2 argument(s), 1 given");
    EXPECT_EQ(info.call(probe, "Add", {"x", "y"}).value(),
              "Probe.Add: expected argument 1 as a whole number, found the string \"x\"");
    // A refused call leaves the object untouched, because arguments are checked before the
    // operation runs.
    EXPECT_EQ(probe.counter, 5);
}

TEST(SceneManager, LoadsByNameIgnoringCaseAndKeepsSurvivors) {
    World world;
    int built = 0;
    world.scenes().add("MainMenu", 0, [&](World& w) {
        ++built;
        w.createObject("menu");
    });
    world.scenes().add("CrazyLevelScene", 1, [](World& w) { w.createObject("levels"); });
    ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    GameObject& keeper = world.createObject("bridge");
    // Takes the object out of the scene's keeping, so that the load below does not destroy it with
    // "menu".
    world.dontDestroyOnLoad(keeper);

    // The letter case differs from the registered name on purpose.
    world.scenes().LoadScene("Crazylevelscene");
    EXPECT_NE(world.findPath("menu"), nullptr) << "loads happen at the end of the frame";
    world.step(0.02f);
    EXPECT_EQ(world.scenes().activeSceneName(), "CrazyLevelScene");
    EXPECT_EQ(world.findPath("menu"), nullptr);
    EXPECT_NE(world.findPath("levels"), nullptr);
    EXPECT_NE(world.findPath("bridge"), nullptr);

    world.scenes().LoadScene("NoSuchScene");
    world.scenes().LoadScene(7);
    world.step(0.02f);
    // Neither the unknown name nor the unknown number changes the scene, which stays at
    // CrazyLevelScene, number 1.
    EXPECT_EQ(world.scenes().activeSceneIndex(), 1);
    EXPECT_TRUE(world.log().contains(SceneManager::notInBuild("NoSuchScene")));

    auto loading = world.scenes().LoadSceneAsync(0);
    int frames = 0;
    float lastProgress = 0.0f;
    // The limit of 20 frames turns a load that never finishes into a failure instead of a hang.
    while (!loading->isDone() && frames < 20) {
        EXPECT_GE(loading->progress(), lastProgress);
        lastProgress = loading->progress();
        world.step(0.02f);
        ++frames;
    }
    EXPECT_TRUE(loading->isDone());
    EXPECT_GT(frames, 1) << "an asynchronous load takes more than one frame";
    EXPECT_EQ(world.scenes().activeSceneIndex(), 0);
    // The builder runs on every load: once at the start and once for the asynchronous load.
    EXPECT_EQ(built, 2);
}
