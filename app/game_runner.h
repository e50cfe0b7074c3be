#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "run_options.h"
#include "run_script.h"

namespace fw {
class World;
class ContentError;
class ContentLibrary;
class MixerOutput;
class SdlMixer;
class SettingsStore;
}  // namespace fw

class AutoplayBot;
class ContentWatch;
class FillWatcher;
class GameSession;
class MotionSampler;
class ProgressPrinter;
class RunEventTap;
class ScriptPlayer;
class TraceWriter;
class WindowPlay;

// `finwhirl run`: loads the content and the settings store, enters the first scene and steps the game
// headless at a fixed frame rate, driven by a script and/or the bot, recording a trace and printing
// progress. `play` does the same in a window at the real frame time; `shot` draws the run's last frame
// off-screen to a picture. Returns the process exit status: 0 when the run went as asked, 1 when it did
// not (a script line or expectation failed, a wait was still waiting at the end, the drivers never
// finished, the trace could not be written, a scene loaded had faults). The run's last line says which.
class GameRunner {
public:
    // Longest run without --seconds while a driver is still at work, and the run without any driver.
    static constexpr double kLongestRun = 1800.0;
    static constexpr double kUndrivenRun = 60.0;

    GameRunner(RunOptions options, std::ostream& out, std::ostream& err);

    int run();

private:
    int playContent();
    // Prints what makes the content unplayable; returns the failed status.
    int refuse(const std::string& what, const fw::ContentError& error) const;
    std::optional<RunScript> readScript() const;
    std::unique_ptr<fw::ContentLibrary> loadContent() const;
    std::unique_ptr<fw::SettingsStore> openSettings() const;
    std::unique_ptr<std::ostream> openTraceFile() const;
    std::unique_ptr<fw::MixerOutput> openSound(fw::SdlMixer& mixer) const;
    void listen(RunEventTap& events, TraceWriter& trace, ProgressPrinter& printer) const;
    std::unique_ptr<ScriptPlayer> scriptPlayer(const RunScript& script, GameSession& session,
                                               RunEventTap& events) const;
    std::unique_ptr<AutoplayBot> autoplayBot(GameSession& session, RunEventTap& events) const;
    struct Ending {
        std::string reason;
        bool failed = false;
    };
    struct Recorders {
        TraceWriter* trace = nullptr;
        FillWatcher* fills = nullptr;
        MotionSampler* motion = nullptr;
    };
    std::unique_ptr<WindowPlay> openWindow() const;
    int play(GameSession& session, RunEventTap& events, Recorders recorders, ScriptPlayer* script,
             AutoplayBot* bot, WindowPlay* window, ContentWatch* watch) const;
    static void botFrame(AutoplayBot& bot, fw::World& world, double now);
    int takeShot(GameSession& session) const;
    bool driversDone(double runTime, const ScriptPlayer* script, const AutoplayBot* bot) const;
    Ending timeUp(const ScriptPlayer* script, const AutoplayBot* bot) const;
    void finishEnding(Ending& ending, const ScriptPlayer* script) const;
    void report(GameSession& session, const Ending& ending, const ScriptPlayer* script) const;
    bool traceWritten(TraceWriter& trace) const;
    bool progressShown() const;

    RunOptions options_;
    std::ostream& out_;
    std::ostream& err_;
};
