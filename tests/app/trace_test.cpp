/*
 * Drives a small game world by hand and checks what is told about its run. A RunEventTap on the
 * world turns what happens there into RunEvents and passes them to a listener, which hands them to
 * a TraceWriter (one JSON object per line), a ProgressPrinter (readable lines) or a plain vector
 * or counter. The tap comes first, as only what happens while it lives is heard, and the output is
 * read after the events have been raised. Since the tests choose the step lengths themselves, the
 * times and frame numbers expected can be worked out exactly.
 */
#include <gtest/gtest.h>
#include "platform/reflect/behaviour.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "fill_watcher.h"
#include "platform/ads/mediation_layer.h"
#include "platform/audio/audio_source.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"
#include "progress_printer.h"
#include "run_event_tap.h"
#include "trace_writer.h"

namespace {

// Sets the time scale from its own frame, so the changes carry a game time and a frame.
class Pauser : public fw::Behaviour<Pauser, "Pauser"> {
public:
    // Frame numbers start at 1 with the first step, so this fires during the fourth-from-last
    // moment of no other frame: the third step alone.
    void Update() override {
        if (world().time().frameCount() == 3) world().time().setTimeScale(0.0f);
    }
    static void describe(fw::Registry<Pauser>&) {}
};

// A line that is not valid JSON, an empty one included, makes parse throw, so a badly written
// trace fails the test instead of being skipped over.
std::vector<nlohmann::json> traceLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The pointer leads into the caller's vector, so it holds only while that vector lives unchanged.
// Null means no line had the kind. The lines must be objects with a "kind" entry.
const nlohmann::json* firstOfKind(const std::vector<nlohmann::json>& trace, const std::string& kind) {
    for (const auto& line : trace)
        if (line["kind"] == kind) return &line;
    return nullptr;
}

TEST(Trace, OneJsonObjectPerLineStampedWithTimeAndFrame) {
    fw::World world;
    std::ostringstream out;
    {
        // The listener holds the writer by reference, so the events are raised inside this block,
        // while both are alive.
        RunEventTap events(world);
        TraceWriter writer(out);
        events.listen([&](const RunEvent& event) { writer.write(event); });

        fw::Text* label = nullptr;
        fw::AudioSource* speaker = nullptr;
        world.construct([&] {
            world.createObject("Pauser").addComponent<Pauser>();
            label = &world.createObject("Canvas").addComponent<fw::Text>();
            speaker = &world.createObject("Speaker").addComponent<fw::AudioSource>();
        });
        // One step puts the world at frame 1 and game time 0.25, the stamp the text line is
        // expected to carry.
        world.step(0.25f);
        label->setText("3");
        // The clip is handed over by address, so it is kept in scope until the steps below are
        // done.
        const fw::AudioClip click{"click", 0.1f, ""};
        speaker->PlayOneShot(&click, 0.7f);
        world.findPath("Canvas")->SetActive(false);
        // Setting a key and deleting it give two lines of the same kind, "setting": the first with
        // the value 1000, the second with null.
        world.settings().setInt("TotalScore", 1000);
        world.settings().deleteKey("TotalScore");
        world.log().warning("Level locked");
        world.ads().ShowInterstitial(fw::AdNetwork::AdMob);
        // These steps are frames 2, 3 and 4. Pauser sets the scale to 0 in frame 3, which leaves
        // frame 4 to run with game time stopped.
        for (int i = 0; i < 3; ++i) world.step(0.25f);
        // Comes after the last step so that its line closes the trace and shows the two clocks
        // once they have drifted apart.
        world.settings().deleteAll();
        EXPECT_TRUE(writer.endFrame());
    }

    const auto trace = traceLines(out.str());
    // A lower bound, not an exact count, so further kinds of event do not break the test. It also
    // keeps trace.back() below from being called on an empty vector.
    ASSERT_GE(trace.size(), 8u);
    for (const auto& line : trace) {
        ASSERT_TRUE(line.is_object());
        EXPECT_TRUE(line["time"].is_number()) << line.dump();
        EXPECT_TRUE(line["real"].is_number()) << line.dump();
        EXPECT_TRUE(line["frame"].is_number_integer()) << line.dump();
        EXPECT_TRUE(line["kind"].is_string()) << line.dump();
    }

    const auto* text = firstOfKind(trace, "text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((*text)["object"], "Canvas");
    EXPECT_EQ((*text)["text"], "3");
    EXPECT_EQ((*text)["frame"], 1);
    EXPECT_DOUBLE_EQ((*text)["time"].get<double>(), 0.25);

    EXPECT_EQ((*firstOfKind(trace, "hidden"))["object"], "Canvas");
    // firstOfKind would give only the first of the two settings lines, so they are gathered here
    // in order.
    std::vector<nlohmann::json> settings;
    for (const auto& line : trace)
        if (line["kind"] == "setting") settings.push_back(line);
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0]["key"], "TotalScore");
    EXPECT_EQ(settings[0]["value"], 1000);
    EXPECT_TRUE(settings[1]["value"].is_null()) << settings[1].dump();  // the key deleted
    EXPECT_NE(firstOfKind(trace, "settings_cleared"), nullptr);

    // Decimals as written, not as the nearest float: 0.7, not 0.699999988.
    const auto* sound = firstOfKind(trace, "sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ((*sound)["clip"], "click");
    // Looks at the raw text, because a parsed number no longer shows how it was written. The
    // closing brace pins the end of the number, so 0.70000001 would not match, and requires the
    // volume to be the last entry.
    EXPECT_NE(out.str().find("\"volume\":0.7}"), std::string::npos) << sound->dump();

    const auto* log = firstOfKind(trace, "log");
    EXPECT_EQ((*log)["level"], "warning");
    EXPECT_EQ((*log)["message"], "Level locked");

    // The ad request's own kind must not replace the line's kind.
    const auto* ad = firstOfKind(trace, "ad_request");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ((*ad)["type"], "interstitial");
    EXPECT_EQ((*ad)["network"], "AdMob");

    // Paused in frame 3: game time stands still from there, real time goes on.
    const auto* pause = firstOfKind(trace, "time_scale");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ((*pause)["scale"], 0.0);
    EXPECT_EQ((*pause)["frame"], 3);
    EXPECT_EQ(trace.back()["kind"], "settings_cleared");
    // Game time ran for frames 1 to 3, 3 × 0.25 = 0.75, while real time ran for all four, 4 × 0.25
    // = 1.0. Steps of 0.25 are exact in binary, so the sums carry no rounding error.
    EXPECT_DOUBLE_EQ(trace.back()["time"].get<double>(), 0.75);
    EXPECT_DOUBLE_EQ(trace.back()["real"].get<double>(), 1.0);
    EXPECT_EQ(trace.back()["frame"], 4);
}

// Keeps the events themselves instead of their written form, so the fields can be picked out by
// kind and compared in order.
TEST(Trace, RecordsComponentsSwitchedOnAndOffAndFillAmountsAsTheyChange) {
    fw::World world;
    std::vector<RunEvent> events;
    RunEventTap tap(world);
    tap.listen([&](const RunEvent& event) { events.push_back(event); });
    fw::Canvas* canvas = nullptr;
    fw::Image* bar = nullptr;
    world.construct([&] {
        fw::GameObject& hud = world.createObject("HUD");
        canvas = &hud.addComponent<fw::Canvas>();
        // As a child of HUD the bar is reported by its path, "HUD/Bar", not by its bare name.
        bar = &world.createObject("Bar", &hud).addComponent<fw::Image>();
        bar->fillAmount = 0.8f;
    });
    FillWatcher fills(world, tap);
    // The watcher looks at the amounts when it is told a frame is over, so afterFrame must follow
    // the step; without that call no fill event would come.
    const auto frame = [&] {
        world.step(0.1f);
        fills.afterFrame();
    };
    frame();  // the authored amount is not news
    canvas->setEnabled(false);
    canvas->setEnabled(false);  // no change, no line
    bar->fillAmount = 0.5f;
    frame();
    bar->fillAmount = 0.505f;  // a tremble, not news
    frame();
    canvas->setEnabled(true);
    bar->fillAmount = 0.25f;
    frame();

    // Only the switching and fill events are compared; whatever else the tap reported, such as
    // from building the scene, is left out and cannot upset the order.
    std::vector<std::string> seen;
    for (const RunEvent& event : events) {
        if (event.kind == "enabled" || event.kind == "disabled")
            seen.push_back(event.kind + " " + event.fields["object"].get<std::string>() + " " +
                           event.fields["component"].get<std::string>());
        if (event.kind == "fill")
            seen.push_back(fmt::format("fill {} {:g}", event.fields["object"].get<std::string>(),
                                       event.fields["amount"].get<float>()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"disabled HUD Canvas", "fill HUD/Bar 0.5", "enabled HUD Canvas",
                                              "fill HUD/Bar 0.25"}));
}

// One message is logged while the tap lives, then a log line, a setting and an object made
// inactive follow its end. The first tests show such changes do raise events under a tap, so a
// count still at 1 proves the tap let go of the world.
TEST(Trace, NothingIsHeardFromAWorldOnceTheTapIsGone) {
    fw::World world;
    int heard = 0;
    {
        RunEventTap events(world);
        events.listen([&](const RunEvent&) { ++heard; });
        world.log().info("while tapped");
    }
    world.log().info("after");
    world.settings().setInt("Level", 1);
    world.createObject("Thing").SetActive(false);
    EXPECT_EQ(heard, 1);
}

// Counts the lines that had reached the stream's end (a terminal, a file) when it was flushed.
class FlushCounter : public std::stringbuf {
public:
    // The total number of lines present at the latest flush, not a sum over flushes: two lines
    // flushed one by one give 1 and then 2.
    int linesFlushed = 0;

protected:
    // The stream calls this when it is flushed. Text written but not flushed leaves the count as
    // it was, which is how a missing flush shows. Returning 0 reports success; -1 would put the
    // stream in a failed state.
    int sync() override {
        const std::string written = str();
        linesFlushed = static_cast<int>(std::count(written.begin(), written.end(), '\n'));
        return 0;
    }
};

TEST(ProgressPrinter, FlushesEveryLineAsItIsShown) {
    fw::World world;
    FlushCounter buffer;
    std::ostream out(&buffer);
    RunEventTap events(world);
    ProgressPrinter printer(out, world);
    events.listen([&](const RunEvent& event) { printer.show(event); });
    world.settings().setInt("TotalScore", 1000);
    EXPECT_EQ(buffer.linesFlushed, 1);
    world.log().warning("Level locked");
    EXPECT_EQ(buffer.linesFlushed, 2);
}

// The world is never stepped, so the lines are all stamped 0.00. The setting TotalScore is told as
// coins, while another key is told as a saved value.
TEST(ProgressPrinter, TellsScenesCoinsAdsPausesAndLogLines) {
    fw::World world;
    world.scenes().add("MainMenu", 0, [](fw::World& w) { w.createObject("Menu"); });
    std::ostringstream out;
    {
        RunEventTap events(world);
        ProgressPrinter printer(out, world);
        events.listen([&](const RunEvent& event) { printer.show(event); });
        world.loadSceneNow("MainMenu");
        world.settings().setInt("TotalScore", 2000);
        world.settings().setInt("SavedQuest", 1);
        world.ads().ShowInterstitial(fw::AdNetwork::Facebook);
        world.time().setTimeScale(0.0f);
        // Repeats the scale already set and must add no line: "Game paused" is expected once.
        world.time().setTimeScale(0.0f);
        world.time().setTimeScale(1.0f);
        world.log().error("Level 4 not Found.");
        // Bot and script events do not arise in the world, so they are put into the tap directly.
        // In the script event the "failure" entry is what adds "FAILED:" and the reason to the
        // line.
        events.emit("bot", {{"action", "accepts the privacy policy (Canvas/Accept)"}});
        events.emit("script", {{"line", 3}, {"command", "press X"}, {"failure", "no object X"}});
    }
    EXPECT_EQ(out.str(),
              "[   0.00s] Scene \"MainMenu\" loaded\n"
              "[   0.00s] Coins: 2000\n"
              "[   0.00s] Saved \"SavedQuest\" = 1\n"
              "[   0.00s] Ad requested: interstitial (Facebook)\n"
              "[   0.00s] Game paused\n"
              "[   0.00s] Game resumes\n"
              "[   0.00s] Log (error): Level 4 not Found.\n"
              "[   0.00s] Bot accepts the privacy policy (Canvas/Accept)\n"
              "[   0.00s] Script line 3: press X FAILED: no object X\n");
}

}  // namespace
