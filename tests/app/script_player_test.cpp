/*
 * Runs short scripts through a ScriptPlayer against a small world and checks what each line did,
 * when it did it and what it reported. play() parses a script and alternates player.beforeFrame()
 * with world.step(), so a command acts before the frame that can see its effect. Results come back
 * by three routes: the player's callback fills `played`, the button's listener fills
 * `pressedAtFrame`, and a probe component copies the input of each frame. Two tests of waits drive
 * the player by hand, because they change the world between frames.
 */
#include <gtest/gtest.h>
#include "platform/reflect/behaviour.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game_types.h"
#include "levelflow/story_level_select.h"
#include "platform/ads/mediation_layer.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"
#include "script_player.h"

namespace {

// Records what the frame's input held for it, frame by frame.
class InputProbe : public fw::Behaviour<InputProbe, "InputProbe"> {
public:
    struct Seen {
        int frame = 0;
        // The down and up flags are true just for the frame of the change, while escapeHeld stays
        // true for as long as the key is held.
        bool wDown = false;
        bool escapeHeld = false;
        bool mouseDown = false;
        bool mouseUp = false;
        glm::vec2 mouse{0.0f};
        std::vector<fw::Touch> touches;
    };
    std::vector<Seen> frames;

    void Update() override {
        const fw::Input& input = world().input();
        // The values follow the order in which Seen declares its fields, so a new field must go at
        // the same place in both. Touches start empty and are filled below, because their number
        // varies.
        Seen seen{world().time().frameCount(),
                  input.getKeyDown(fw::KeyCode::W),
                  input.getKey(fw::KeyCode::Escape),
                  input.getMouseButtonDown(0),
                  input.getMouseButtonUp(0),
                  input.mousePosition(),
                  {}};
        for (int i = 0; i < input.touchCount(); ++i) seen.touches.push_back(input.getTouch(i));
        frames.push_back(seen);
    }
    // No field is registered: the tests read `frames` straight from the component.
    static void describe(fw::Registry<InputProbe>&) {}
};

// One finished script line as the player reported it. Lines count from 1, an empty failure means
// success, and value is set only when the line gave something back, as a get does.
struct Played {
    int line;
    std::string failure;
    int frame;
    std::optional<nlohmann::json> value;
};

// A world at 10 frames per second with a button Canvas/OK (counting presses), a label Canvas/Label
// and an input probe; the script runs as the runner runs it, before every frame.
class ScriptPlayerTest : public ::testing::Test {
protected:
    static constexpr double kFps = 10.0;

    void SetUp() override {
        world.construct([&] {
            fw::GameObject& canvas = world.createObject("Canvas");
            screen = &canvas.addComponent<fw::Canvas>();
            fw::GameObject& ok = world.createObject("OK", &canvas);
            button = &ok.addComponent<fw::Button>();
            label = &world.createObject("Label", &canvas).addComponent<fw::Text>();
            probe = &world.createObject("Probe").addComponent<InputProbe>();
        });
        // Presses happen in beforeFrame(), so the count noted is the number of frames already
        // stepped: a press ahead of the sixth step is noted as 5.
        button->addListener([this] { pressedAtFrame.push_back(world.time().frameCount()); });
    }

    // Runs a script with a fresh player for at most `frames` frames. Run time starts again at 0 in
    // each call, while the world, its frame count and the recorded lists carry on from the call
    // before, so a test that plays twice must clear them or count on.
    void play(std::string_view text, int frames) {
        script = RunScript::parse(text, gameTypes());
        // A failed ASSERT leaves play() but not the test that called it. The first error is read
        // only when parsing has failed.
        ASSERT_TRUE(script.ok()) << script.errors().front();
        ScriptPlayer player(
            world, gameTypes(), script,
            [&](const ScriptCommand& command, const ScriptPlayer::Outcome& outcome) {
                played.push_back({command.line, outcome.failure, world.time().frameCount(), outcome.value});
            });
        // Time is worked out from the index instead of summed up, so rounding errors do not pile
        // up: index 5 gives 5 / 10 = 0.5 s. The end is tested before each frame, so a finished
        // script costs no further step.
        for (int i = 0; i < frames && !player.finished(i / kFps); ++i) {
            player.beforeFrame(i / kFps);
            world.step(static_cast<float>(1.0 / kFps));
            ++framesRun;
        }
        // Set afresh by each call, unlike framesRun, which keeps adding.
        failures = player.failures();
    }

    fw::World world;
    fw::Canvas* screen = nullptr;
    fw::Button* button = nullptr;
    fw::Text* label = nullptr;
    InputProbe* probe = nullptr;
    // A member, so that it outlives the players built from it; it holds an empty script until a
    // test parses one.
    RunScript script = RunScript::parse("", gameTypes());
    std::vector<int> pressedAtFrame;
    std::vector<Played> played;
    int framesRun = 0;
    int failures = 0;
};

TEST_F(ScriptPlayerTest, PressesAtTheGivenRunTimeAndEndsAfterTheLastLine) {
    play("at 0.5 press Canvas/OK\nat 1 press Canvas/OK\n", 100);
    // Commands before the frame that starts at their time: frames 6 and 11 (frame 1 starts at 0 s).
    EXPECT_EQ(pressedAtFrame, (std::vector<int>{5, 10}));
    // The last line acts at index 10 (1.0 s). At index 11 the player is finished, so the loop
    // stops after 11 steps, far short of the 100 allowed.
    EXPECT_EQ(framesRun, 11);
    EXPECT_EQ(failures, 0);
}

TEST_F(ScriptPlayerTest, WaitsHoldTheLinesAfterThem) {
    // At 10 frames per second the 0.3 s wait puts three frames between the first two presses. The
    // label does not read Go during this call, so the third press is not reached and all 30 frames
    // are used.
    play("press Canvas/OK\nwait 0.3\npress Canvas/OK\nwait until text Canvas/Label Go\npress Canvas/OK\n",
         30);
    ASSERT_EQ(pressedAtFrame.size(), 2u);
    EXPECT_EQ(pressedAtFrame[1] - pressedAtFrame[0], 3);
    EXPECT_EQ(framesRun, 30);  // still waiting for the label

    label->setText("Go");
    played.clear();
    // The condition is already met when this new script starts, so its press follows within five
    // frames and brings the total over both calls to three.
    play("wait until text Canvas/Label Go\npress Canvas/OK\n", 5);
    EXPECT_EQ(pressedAtFrame.size(), 3u);
}

// Plays five waits one after the other and changes the world between batches of three frames. A
// wait begins only once the ones before it have ended, so the size of `played` tells how far the
// script has come.
TEST_F(ScriptPlayerTest, WaitsForShownHiddenSceneSettingAndLog) {
    world.findPath("Canvas/OK")->SetActive(false);
    world.scenes().add("Next", 1, [](fw::World& w) { w.createObject("Floor"); });

    script = RunScript::parse(
        "wait until shown Canvas/OK\n"
        "wait until hidden Canvas/Label\n"
        "wait until setting Coins 3\n"
        "wait until log all set\n"
        "wait until scene next\n",
        gameTypes());
    ASSERT_TRUE(script.ok());
    // Just the line and the frame are kept and the outcome is ignored: this test counts finished
    // lines.
    ScriptPlayer player(world, gameTypes(), script, [&](const ScriptCommand& command, const auto&) {
        played.push_back({command.line, "", world.time().frameCount(), {}});
    });
    const auto frame = [&](int i) {
        player.beforeFrame(i / kFps);
        world.step(0.1f);
    };
    // The log keeps a window of lines; waits count lines written, not lines kept.
    for (std::size_t i = 0; i < fw::Log::kKeptLines + 10; ++i) world.log().info("noise");
    world.log().info("all set");  // logged before its wait began: does not count
    for (int i = 0; i < 3; ++i) frame(i);
    EXPECT_TRUE(played.empty());
    world.findPath("Canvas/OK")->SetActive(true);
    world.findPath("Canvas/Label")->SetActive(false);
    // One short of the value waited for, so the first two waits end in the next frames and the
    // third holds.
    world.settings().setInt("Coins", 2);
    for (int i = 3; i < 6; ++i) frame(i);
    EXPECT_EQ(played.size(), 2u);
    world.settings().setInt("Coins", 3);
    for (int i = 6; i < 9; ++i) frame(i);
    EXPECT_EQ(played.size(), 3u);
    // The log wait has begun by now. With the window already full, new lines push old ones out, so
    // a wait that remembered a place among the kept lines could miss the line written next.
    for (std::size_t i = 0; i < fw::Log::kKeptLines / 2; ++i) world.log().info("noise");
    world.log().info("all set");
    // The scene is loaded as Next while the script waits for next: the match does not depend on
    // the capital.
    world.scenes().LoadScene("Next");
    for (int i = 9; i < 12; ++i) frame(i);
    EXPECT_EQ(played.size(), 5u);
    EXPECT_TRUE(player.finished(1.2));
}

TEST_F(ScriptPlayerTest, KeysTapsAndSwipesReachTheFrameInput) {
    // By frame index: 0 presses W and holds Escape, 2 releases Escape, 4 taps, 5 lifts, 6 begins
    // the swipe and 7 ends it. The last line starts at index 6, so the player must not count as
    // finished until the swipe's end has gone out, or the eighth frame would be missing.
    play("key W\nhold Escape\nwait 0.2\nrelease Escape\nwait 0.2\ntap 5 6\nwait 0.2\nswipe 100 50 100 300\n",
         20);
    const auto& seen = probe->frames;
    ASSERT_GE(seen.size(), 8u);
    EXPECT_TRUE(seen[0].wDown);
    EXPECT_FALSE(seen[1].wDown);
    EXPECT_TRUE(seen[0].escapeHeld && seen[1].escapeHeld);
    EXPECT_FALSE(seen[2].escapeHeld);

    // The tap: the press with the touch beginning, the lift one frame later.
    EXPECT_TRUE(seen[4].mouseDown);
    EXPECT_EQ(seen[4].mouse, glm::vec2(5, 6));
    ASSERT_EQ(seen[4].touches.size(), 1u);
    EXPECT_EQ(seen[4].touches[0].phase, fw::TouchPhase::Began);
    EXPECT_TRUE(seen[5].mouseUp);
    ASSERT_EQ(seen[5].touches.size(), 1u);
    EXPECT_EQ(seen[5].touches[0].phase, fw::TouchPhase::Ended);

    // The swipe begins at its start and ends at its end.
    ASSERT_EQ(seen[6].touches.size(), 1u);
    EXPECT_EQ(seen[6].touches[0].position, glm::vec2(100, 50));
    EXPECT_TRUE(seen[6].mouseDown);
    ASSERT_EQ(seen[7].touches.size(), 1u);
    EXPECT_EQ(seen[7].touches[0].phase, fw::TouchPhase::Ended);
    EXPECT_EQ(seen[7].touches[0].position, glm::vec2(100, 300));
    EXPECT_TRUE(seen[7].mouseUp);
    EXPECT_EQ(seen[7].mouse, glm::vec2(100, 300));
}

TEST_F(ScriptPlayerTest, CallsAComponentOperationWithJsonArguments) {
    // The raw string keeps the quotes, which the argument needs to be a JSON string; the next test
    // shows a bare 5 being refused.
    play(R"(call Canvas/Label Text setText "Hello there")", 3);
    EXPECT_EQ(label->text(), "Hello there");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].failure, "");
}

TEST_F(ScriptPlayerTest, FailedActionsAreReportedAndTheScriptGoesOn) {
    // Hiding the button makes the third line fail by the press rule, while the others fail for a
    // missing object, a missing component or an argument of the wrong type. The last line repeats
    // the second, and its report proves that the script got past the failed calls.
    world.findPath("Canvas/OK")->SetActive(false);
    play(
        "press Canvas/Missing\n"
        "press Canvas/Label\n"
        "press Canvas/OK\n"
        "call Canvas/OK Text setText \"x\"\n"
        "call Canvas/Label Text setText 5\n"
        "press Canvas/Label\n",
        5);
    ASSERT_EQ(played.size(), 6u);
    EXPECT_EQ(played[0].failure, "no object Canvas/Missing");
    EXPECT_EQ(played[1].failure, "Canvas/Label has no button");
    EXPECT_NE(played[2].failure.find("cannot be pressed now"), std::string::npos);
    EXPECT_EQ(played[3].failure, "Canvas/OK has no Text");
    EXPECT_NE(played[4].failure.find("Text.setText"), std::string::npos) << played[4].failure;
    EXPECT_EQ(failures, 6);
    EXPECT_TRUE(pressedAtFrame.empty());
}

// A press meets the rule a tap meets, and a refusal says which part of it failed.
TEST_F(ScriptPlayerTest, PressRefusesWhatNoTapCouldReachAndSaysWhy) {
    fw::GameObject& ok = *world.findPath("Canvas/OK");
    const struct {
        // Puts the obstacle in place when given true and takes it away when given false.
        std::function<void(bool)> block;
        const char* why;
    } cases[] = {
        {[&](bool on) { screen->setEnabled(!on); }, "its canvas Canvas is disabled"},
        {[&](bool on) { ok.SetActive(!on); }, "it is hidden"},
        {[&](bool on) { button->setEnabled(!on); }, "its button is disabled"},
        {[&](bool on) { button->interactable = !on; }, "it is not interactable"},
        {[&](bool on) { ok.setParent(on ? nullptr : world.findPath("Canvas")); }, "it is on no canvas"},
        {[&](bool on) {
             if (on) {
                 world.ads().Initialize();
                 world.ads().ShowInterstitial(fw::AdNetwork::AdMob);
             } else {
                 world.ads().closeShownAd();
             }
         },
         "a full-screen ad covers the screen"},
    };
    for (const auto& c : cases) {
        played.clear();
        c.block(true);
        // The button is named by both paths, since one case moves it to the root, where Canvas/OK
        // finds nothing. The line whose path does not fit fails for another reason, so the check
        // accepts the wanted text from either.
        play("press OK\npress Canvas/OK\n", 2);
        // Undone before the check, so that one case's obstacle cannot be the reason for the next
        // refusal.
        c.block(false);
        const std::string wanted = std::string("cannot be pressed now: ") + c.why;
        EXPECT_TRUE(std::any_of(played.begin(), played.end(), [&](const Played& line) {
            return line.failure.find(wanted) != std::string::npos;
        })) << wanted;
    }
    EXPECT_TRUE(pressedAtFrame.empty());
    play("press Canvas/OK\n", 2);
    EXPECT_EQ(pressedAtFrame.size(), 1u) << "with nothing in the way it presses";
}

// A button drawn over another, or a modal pop-up shown over it, takes the tap at its middle.
TEST_F(ScriptPlayerTest, PressRefusesAButtonSomethingIsDrawnOver) {
    // Read as x, y, width and height, the middle is (100 + 200 / 2, 100 + 80 / 2) = (200, 140).
    // The cover spans 150 to 350 by 120 to 200, so it contains that point although it leaves part
    // of this button free.
    button->screenRect = {100, 100, 200, 80};
    fw::GameObject* cover = nullptr;
    world.construct([&] { cover = &world.createObject("Cover", world.findPath("Canvas")); });
    fw::Button& over = cover->addComponent<fw::Button>();
    over.screenRect = {150, 120, 200, 80};
    play("press Canvas/OK\n", 2);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(played[0].failure.find("cannot be pressed now: the button Canvas/Cover is drawn over it"),
              std::string::npos)
        << played[0].failure;

    // Once disabled, the upper button can no longer be the reason, so the second refusal has to
    // come from the modal image, which also spans (200, 140).
    over.setEnabled(false);
    fw::Image& panel = cover->addComponent<fw::Image>();
    panel.screenRect = {0, 0, 1280, 720};
    panel.modal = true;
    played.clear();
    play("press Canvas/OK\n", 2);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(played[0].failure.find("cannot be pressed now: a pop-up covers it"), std::string::npos)
        << played[0].failure;
    EXPECT_TRUE(pressedAtFrame.empty());
}

TEST_F(ScriptPlayerTest, ExpectationsPassOrFailSayingWhatWasFound) {
    fw::Image* bar = nullptr;
    world.construct(
        [&] { bar = &world.createObject("Bar", world.findPath("Canvas")).addComponent<fw::Image>(); });
    // As a float this is about 0.30000001, slightly more than the double 0.3. The cases below need
    // `= 0.3` to pass and `< 0.3` to fail, so the comparison must allow for that difference.
    bar->fillAmount = 0.3f;
    button->setEnabled(false);
    world.findPath("Canvas/Label")->SetActive(false);
    // The label is hidden by now, yet its text can still be read: the Ready case passes.
    label->setText("Ready");
    world.settings().setInt("Level", 2);

    struct Case {
        const char* line;
        const char* failure;  // empty: passes
    };
    // A missing object counts as hidden but not as shown. A setting that was not stored differs
    // from one stored as 0, so `Coins 0` fails.
    const Case cases[] = {
        {"expect shown Canvas", ""},
        {"expect shown Canvas/Label", "expected Canvas/Label shown, but it is hidden"},
        {"expect hidden Canvas/Gone", ""},
        {"expect shown Canvas/Gone", "expected Canvas/Gone shown, but there is no object Canvas/Gone"},
        {"expect text Canvas/Label Ready", ""},
        {"expect text Canvas/Label Steady",
         "expected Canvas/Label reading \"Steady\", but it reads \"Ready\""},
        {"expect text Canvas Ready", "expected Canvas reading \"Ready\", but it has no Text"},
        {"expect setting Level 2", ""},
        {"expect setting Level 3", "expected setting Level = 3, but it is 2"},
        {"expect setting Coins 0", "expected setting Coins = 0, but it is not set"},
        {"expect scene Elsewhere", "expected scene \"Elsewhere\", but the scene is \"\""},
        {"expect disabled Canvas/OK Button", ""},
        {"expect enabled Canvas/OK Button", "expected Canvas/OK Button enabled, but it is disabled"},
        {"expect enabled Canvas/OK Canvas", "expected Canvas/OK Canvas enabled, but it has no Canvas"},
        {"expect fill Canvas/Bar = 0.3", ""},
        {"expect fill Canvas/Bar < 0.3", "expected Canvas/Bar fill < 0.3, but its fill amount is 0.3"},
        {"expect fill Canvas/Bar >= 0.5", "expected Canvas/Bar fill >= 0.5, but its fill amount is 0.3"},
        {"expect ad closed", ""},
        {"expect ad up", "expected a full-screen ad up, but none is up"},
    };
    std::string text;
    for (const Case& c : cases) text += std::string(c.line) + "\n";
    // Expectations do not use up a frame each: all 19 lines are done within 3 frames. One line per
    // case makes case i script line i + 1.
    play(text, 3);
    ASSERT_EQ(played.size(), std::size(cases));
    int failed = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(played[i].line, static_cast<int>(i) + 1);
        EXPECT_EQ(played[i].failure, cases[i].failure);
        // An empty text starts with its terminating zero and adds 0; 12 of the 19 cases add 1.
        failed += *cases[i].failure ? 1 : 0;
    }
    EXPECT_EQ(failures, failed);
}

TEST_F(ScriptPlayerTest, WaitsForEnabledDisabledAndFill) {
    fw::Image* bar = nullptr;
    world.construct(
        [&] { bar = &world.createObject("Bar", world.findPath("Canvas")).addComponent<fw::Image>(); });
    bar->fillAmount = 1.0f;
    script = RunScript::parse(
        "wait until disabled Canvas/OK Button\n"
        "wait until fill Canvas/Bar < 0.5\n"
        "wait until enabled Canvas/OK Button\n",
        gameTypes());
    ASSERT_TRUE(script.ok());
    ScriptPlayer player(world, gameTypes(), script, [&](const ScriptCommand& command, const auto&) {
        played.push_back({command.line, "", world.time().frameCount(), {}});
    });
    // Kept outside the lambda so that run time goes on between batches: after two frames the next
    // batch starts at 0.2 s, not at 0.
    int frame = 0;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i, ++frame) {
            player.beforeFrame(frame / kFps);
            world.step(0.1f);
        }
    };
    frames(2);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(
        player.heldAt(),
        "line 1 (wait until disabled Canvas/OK Button): waiting for Canvas/OK Button disabled, but it is "
        "enabled");
    button->setEnabled(false);
    bar->fillAmount = 0.5f;  // not below 0.5 yet
    frames(2);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(player.waitingForCondition());
    bar->fillAmount = 0.49f;
    // The third wait needs the button on again. It was off from the moment the first wait could
    // end, so no earlier frame could meet this condition.
    button->setEnabled(true);
    frames(2);
    EXPECT_EQ(played.size(), 3u);
    EXPECT_FALSE(player.waitingForCondition());
}

TEST_F(ScriptPlayerTest, GetReadsAFieldAndCallGivesBackWhatTheOperationReturns) {
    label->setText("Hi");
    play(
        "get Canvas/Label Text text\n"
        "call Canvas/OK Button press\n"
        "call Canvas/Label Text setText \"Bye\"\n"
        "get Canvas/Gone Text text\n",
        3);
    ASSERT_EQ(played.size(), 4u);
    // Reading an empty optional is undefined behaviour, so the ASSERT has to stop the test first.
    ASSERT_TRUE(played[0].value);
    EXPECT_EQ(*played[0].value, "Hi");
    ASSERT_TRUE(played[1].value);
    EXPECT_EQ(*played[1].value, true);  // pressed
    EXPECT_FALSE(played[2].value);      // returns nothing
    EXPECT_EQ(played[3].failure, "no object Canvas/Gone");
    // A press made through a component call reaches the same listener as a press line.
    EXPECT_EQ(pressedAtFrame.size(), 1u);
}

TEST_F(ScriptPlayerTest, GetPrintsAReferenceAsThePathOfItsObject) {
    StoryLevelSelect* select = nullptr;
    world.construct([&] { select = &world.createObject("Menu").addComponent<StoryLevelSelect>(); });
    play("get Menu StoryLevelSelect storyPanel\n", 2);
    select->storyPanel = world.findPath("Canvas/Label");
    play("get Menu StoryLevelSelect storyPanel\n", 2);
    ASSERT_EQ(played.size(), 2u);
    ASSERT_TRUE(played[0].value);
    // The field was read, so there is a value, and it is JSON null. That differs from a call that
    // returns nothing, which leaves the optional empty.
    EXPECT_TRUE(played[0].value->is_null()) << "an empty reference";
    ASSERT_TRUE(played[1].value);
    EXPECT_EQ(*played[1].value, "Canvas/Label");
}

}  // namespace
