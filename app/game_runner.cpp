/*
 * Builds what one run needs from its options, steps the game until something ends it, and turns
 * that ending into an exit status. playContent sets up script, content, settings, session,
 * recorders and drivers in an order that lets each use the ones before it, then hands them to
 * play. In play the drivers act before a frame and the recorders look after it. What they report
 * travels as events through one RunEventTap to the trace and the progress printer. A setup step
 * that fails prints its reason to err_ and ends the run with status 1.
 */
#include "game_runner.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "autoplay_bot.h"
#include "content_watch.h"
#include "fill_watcher.h"
#include "game_session.h"
#include "level_start.h"
#include "game_types.h"
#include "motion_sampler.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_output.h"
#include "platform/content/content_error.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"
#include "progress_printer.h"
#include "run_event_tap.h"
#include "script_player.h"
#include "trace_writer.h"
#include "window_play.h"

namespace {

// Allows for rounding in the run time: with a limit of 2 s, a run time of 1.9999995 s already
// counts as the end instead of costing another frame.
constexpr double kLimitSlack = 1e-6;

// A trace name of "-" means out_, the stream that progress also uses, so the other printing
// methods ask this before they write there.
bool traceToStandardOutput(const RunOptions& options) {
    return options.trace && *options.trace == "-";
}

// Where a run leaves its content for the process's exit; leak checkers see it as still in use.
const fw::ContentLibrary* volatile leftForExit = nullptr;

// Hands the content to the process's exit when the run's scope ends, if the process ends after it.
class LeftForExit {
public:
    LeftForExit(std::unique_ptr<fw::ContentLibrary>& content, bool processEnds)
        : content_(content), processEnds_(processEnds) {}
    ~LeftForExit() {
        // release() gives up ownership without destroying the library, and the global pointer
        // keeps it reachable. Without processEnds_ the caller's unique_ptr destroys it as usual.
        if (processEnds_) leftForExit = content_.release();
    }
    // A copy would refer to the same unique_ptr, and the second destructor would overwrite
    // leftForExit with null.
    LeftForExit(const LeftForExit&) = delete;
    LeftForExit& operator=(const LeftForExit&) = delete;

private:
    std::unique_ptr<fw::ContentLibrary>& content_;
    bool processEnds_;
};

}  // namespace

GameRunner::GameRunner(RunOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

// A scene's faults are found when it is first loaded; the run stops there, before any of it is made.
int GameRunner::run() {
    // loadContent handles the faults of loading the library itself. By the time this handler runs,
    // the locals of playContent are already gone.
    try {
        return playContent();
    } catch (const fw::ContentError& error) {
        return refuse("a scene of the content in " + options_.contentDir.string(), error);
    }
}

// Returns the exit status so that run can pass it straight on; loadContent ignores it and returns
// null instead.
int GameRunner::refuse(const std::string& what, const fw::ContentError& error) const {
    err_ << "finwhirl run: " << what << " cannot be loaded:\n";
    for (const fw::ContentFault& fault : error.faults()) err_ << "  " << fault.text() << '\n';
    return 1;
}

int GameRunner::playContent() {
    std::optional<RunScript> script;
    // The script is read first, so one with errors ends the run before the content is loaded.
    if (options_.scriptFile && !(script = readScript())) return 1;
    std::unique_ptr<fw::ContentLibrary> content = loadContent();
    if (!content) return 1;
    // Made after the content, so it is done with it after everything else the run made.
    const LeftForExit leaving(content, options_.processEnds);
    std::unique_ptr<fw::SettingsStore> settings = openSettings();
    if (!settings) return 1;
    std::unique_ptr<std::ostream> traceFile;
    // For a trace on standard output traceFile stays null, which makes the TraceWriter below fall
    // back to out_.
    if (options_.trace && !traceToStandardOutput(options_) && !(traceFile = openTraceFile())) return 1;

    // Mixer and output are declared before the session, so they are destroyed after it and the
    // audio system's pointer to the output holds for the session's whole life.
    fw::SdlMixer mixer;
    const std::unique_ptr<fw::MixerOutput> sound = options_.sound ? openSound(mixer) : nullptr;
    GameSession session(*content, std::move(settings), options_.fps);
    session.world().audio().setOutput(sound.get());
    session.world().application().launchExternalOpener = options_.openLinks;
    session.world().application().screenSize = {options_.width, options_.height};
    std::string scene = options_.scene;
    // Comes before choose, which gets scene as it stands after this step. The level is prepared in
    // the session's own settings, so the session has to exist already.
    if (options_.level) {
        if (const auto problem = LevelStart::prepare(*content, session.world().settings(), *options_.level, scene)) {
            err_ << "finwhirl run: " << *problem << '\n';
            return 1;
        }
    }
    if (const auto problem = session.choose(scene)) {
        err_ << "finwhirl run: " << *problem << '\n';
        return 1;
    }
    session.setUpAcrossLoads();
    RunEventTap events(session.world());
    // Made even when no trace is wanted; it then gets no listener and is not passed to play.
    TraceWriter trace(traceFile ? *traceFile : out_);
    ProgressPrinter printer(out_, session.world());
    // The listeners are attached before the session enters its scene, so whatever is emitted
    // during that step reaches them.
    listen(events, trace, printer);
    session.enter();
    FillWatcher fills(session.world(), events);
    std::optional<MotionSampler> motion;
    if (options_.traceEvery) motion.emplace(session.world(), events, *options_.traceEvery);
    // A null recorder is skipped in play. Fill amounts are watched only for a trace, while motion
    // depends on traceEvery alone.
    const Recorders recorders{options_.trace ? &trace : nullptr, options_.trace ? &fills : nullptr,
                              motion ? &*motion : nullptr};
    const auto player = script ? scriptPlayer(*script, session, events) : nullptr;
    const auto bot = options_.autoplay ? autoplayBot(session, events) : nullptr;
    std::unique_ptr<WindowPlay> window;
    // Opened after the other setup that can refuse the run, so a bad scene name or script never
    // brings up a window.
    if (options_.window && !(window = openWindow())) return 1;
    std::optional<ContentWatch> watch;
    if (options_.watch) watch.emplace(options_.contentDir, session, out_);
    const int status =
        play(session, events, recorders, player.get(), bot.get(), window.get(), watch ? &*watch : nullptr);
    // Both statuses are 0 or 1, so the larger one reports a failure of either. The picture is
    // taken even after a failed run.
    return options_.shotFile ? std::max(status, takeShot(session)) : status;
}

std::unique_ptr<WindowPlay> GameRunner::openWindow() const {
    fw::Window::Settings settings;
    settings.size = {options_.width, options_.height};
    settings.fullscreen = options_.fullscreen;
    try {
        auto window = std::make_unique<WindowPlay>(settings, options_.contentDir);
        if (!options_.quiet && !traceToStandardOutput(options_))
            out_ << "Window open (OpenGL " << window->window().glVersion() << ")\n";
        return window;
    } catch (const fw::WindowError& error) {
        err_ << "finwhirl play: cannot open a window: " << error.what() << '\n';
        return nullptr;
    }
}

// Draws the world as the last frame left it, in an off-screen window of its own, so a run without
// a window can have a picture too. The renderer is declared after the window and so is destroyed
// while the window still exists.
int GameRunner::takeShot(GameSession& session) const {
    try {
        fw::Window::Settings settings;
        settings.size = {options_.width, options_.height};
        settings.offscreen = true;
        fw::Window window(settings);
        fw::Renderer renderer(options_.contentDir);
        // The drawable size may differ from the size asked for, so drawing and reading back both
        // use the window's own figure.
        renderer.draw(session.world(), window.drawableSize());
        if (!renderer.readPixels(window.drawableSize()).savePng(*options_.shotFile)) {
            err_ << "finwhirl shot: cannot write the picture " << options_.shotFile->string() << '\n';
            return 1;
        }
    } catch (const fw::WindowError& error) {
        err_ << "finwhirl shot: cannot draw off-screen: " << error.what() << '\n';
        return 1;
    }
    if (!options_.quiet) out_ << "Picture written to " << options_.shotFile->string() << '\n';
    return 0;
}

bool GameRunner::progressShown() const {
    return !options_.quiet && !traceToStandardOutput(options_);
}

// The callbacks keep references to trace and printer, so both must exist for as long as events are
// emitted.
void GameRunner::listen(RunEventTap& events, TraceWriter& trace, ProgressPrinter& printer) const {
    if (options_.trace) events.listen([&trace](const RunEvent& event) { trace.write(event); });
    // A trace on standard output stays pure JSON Lines, so progress is left out then.
    if (progressShown()) events.listen([&printer](const RunEvent& event) { printer.show(event); });
}

std::unique_ptr<ScriptPlayer> GameRunner::scriptPlayer(const RunScript& script, GameSession& session,
                                                       RunEventTap& events) const {
    return std::make_unique<ScriptPlayer>(
        session.world(), gameTypes(), script,
        [this, &events](const ScriptCommand& command, const ScriptPlayer::Outcome& outcome) {
            // Each outcome becomes one "script" event; value and failure are present only when
            // there is one. A failure also goes to err_ at once, even in a quiet run, and
            // finishEnding later counts it against the exit status.
            nlohmann::json fields = {{"line", command.line}, {"command", command.source}};
            if (outcome.value) fields["value"] = *outcome.value;
            if (!outcome.failure.empty()) {
                fields["failure"] = outcome.failure;
                err_ << fmt::format("finwhirl run: {} line {}: {}\n", options_.scriptFile->string(),
                                    command.line, outcome.failure);
            }
            events.emit("script", fields);
            // A value asked for is shown even when progress is not.
            if (outcome.value && options_.quiet && !traceToStandardOutput(options_))
                out_ << fmt::format("line {}: {}\n", command.line, TraceWriter::tidied(*outcome.value).dump())
                     << std::flush;
        });
}

std::unique_ptr<AutoplayBot> GameRunner::autoplayBot(GameSession& session, RunEventTap& events) const {
    AutoplayBot::Settings settings;
    settings.tapInterval = options_.tapInterval;
    settings.swipes = options_.botSwipes;
    settings.paced = options_.botPaced;
    return std::make_unique<AutoplayBot>(session.world(), settings, [&events](const std::string& action) {
        events.emit("bot", {{"action", action}});
    });
}

std::optional<RunScript> GameRunner::readScript() const {
    std::ifstream file(*options_.scriptFile);
    std::stringstream text;
    if (!(file && text << file.rdbuf())) {
        err_ << "finwhirl run: cannot read the script " << options_.scriptFile->string() << '\n';
        return std::nullopt;
    }
    RunScript script = RunScript::parse(text.str(), gameTypes());
    // Every parse error gets its own line before the script is refused.
    for (const std::string& error : script.errors())
        err_ << "finwhirl run: " << options_.scriptFile->string() << " " << error << '\n';
    if (!script.ok()) return std::nullopt;
    return script;
}

std::unique_ptr<fw::ContentLibrary> GameRunner::loadContent() const {
    try {
        return fw::ContentLibrary::load(options_.contentDir, gameTypes());
    } catch (const fw::ContentError& error) {
        refuse("the content in " + options_.contentDir.string(), error);
        return nullptr;
    }
}

std::unique_ptr<fw::SettingsStore> GameRunner::openSettings() const {
    // A data folder that was given wins over keepNoSettings: the settings are kept in memory only
    // when no folder was named.
    if (options_.keepNoSettings && !options_.dataDir) return fw::SettingsStore::inMemory();
    try {
        const std::filesystem::path dir = options_.dataDir.value_or(fw::SettingsStore::defaultDataDir());
        return fw::SettingsStore::open(dir / fw::SettingsStore::kFileName);
    } catch (const fw::SettingsError& error) {
        err_ << "finwhirl run: " << error.what() << '\n';
        return nullptr;
    }
}

// Unlike the other open methods, null here is no reason to stop: the run goes on silently.
std::unique_ptr<fw::MixerOutput> GameRunner::openSound(fw::SdlMixer& mixer) const {
    // An empty string from open means success.
    if (const std::string problem = mixer.open(); !problem.empty()) {
        err_ << "finwhirl play: no sound device (" << problem << "), playing without sound\n";
        return nullptr;
    }
    return std::make_unique<fw::MixerOutput>(mixer, options_.contentDir, [this](const std::string& problem) {
        err_ << "finwhirl play: " << problem << '\n';
    });
}

std::unique_ptr<std::ostream> GameRunner::openTraceFile() const {
    // Opening empties a file that is already there, even if the run is refused later in the setup.
    auto file = std::make_unique<std::ofstream>(*options_.trace);
    if (*file) return file;
    err_ << "finwhirl run: cannot write the trace file " << *options_.trace << '\n';
    return nullptr;
}

// Runs frames until an ending has a reason, and returns 1 for a failed ending or a trace that
// cannot be written.
int GameRunner::play(GameSession& session, RunEventTap& events, Recorders recorders, ScriptPlayer* script,
                     AutoplayBot* bot, WindowPlay* window, ContentWatch* watch) const {
    const bool driven = script || bot;
    // A player at the window plays as long as they like.
    const double undriven = window ? std::numeric_limits<double>::infinity() : kUndrivenRun;
    // Seconds that were asked for win over everything. Otherwise a run with a script or bot stops
    // at kLongestRun, one with only a window has no limit, and one with neither lasts
    // kUndrivenRun.
    const double limit = options_.seconds.value_or(driven ? kLongestRun : undriven);
    Ending ending;
    // The reason doubles as the stop flag, so an ending without text would not end the loop.
    while (ending.reason.empty()) {
        const double now = session.runTime();
        // The order decides which reason is given when several hold: a quit comes before finished
        // drivers, and those before the limit. With seconds asked for, finished drivers do not end
        // the run.
        if (session.world().application().quitRequested()) {
            ending.reason = "the game quit";
        } else if (!options_.seconds && driven && driversDone(now, script, bot)) {
            ending.reason =
                script ? "the script ended" : "the bot won a race and is back at the level select";
        } else if (now + kLimitSlack >= limit) {
            ending = timeUp(script, bot);
        } else {
            // The folder is looked at before the drivers act, so after a reload they already see
            // the new scene in the same frame.
            if (watch) watch->poll(now);
            if (script) script->beforeFrame(now);
            if (bot) botFrame(*bot, session.world(), now);
            if (!window) {
                session.step();
            } else if (!window->frame(session)) {
                ending.reason = "the window was closed";
            }
            // These also run for the frame in which the window was closed. Both may emit events,
            // so they come before the trace ends its frame.
            if (recorders.fills) recorders.fills->afterFrame();
            if (recorders.motion) recorders.motion->afterFrame(session.runTime());
            if (recorders.trace && !traceWritten(*recorders.trace)) return 1;
        }
    }
    // Script failures are added first, so the run_ended event carries the full reason.
    finishEnding(ending, script);
    events.emit("run_ended", {{"reason", ending.reason}});
    // run_ended comes after the last frame's check, so the trace needs one more to notice that
    // this event could not be written.
    if (recorders.trace && !traceWritten(*recorders.trace)) return 1;
    report(session, ending, script);
    return ending.failed ? 1 : 0;
}

// The bot reads the store to choose what to buy and play; a store it cannot read is reported and the
// bot tries again next frame.
void GameRunner::botFrame(AutoplayBot& bot, fw::World& world, double now) {
    try {
        bot.beforeFrame(now);
    } catch (const fw::SettingsError& failure) {
        world.log().error(std::string("The bot could not read the settings: ") + failure.what());
    }
}

// A driver that is absent counts as done, so with both present both must finish. play asks only
// when there is at least one.
bool GameRunner::driversDone(double runTime, const ScriptPlayer* script, const AutoplayBot* bot) const {
    return (!script || script->finished(runTime)) && (!bot || bot->finished());
}

// The end of the run's time: asked for with --seconds, or the longest run when the drivers never
// finished. A script still waiting for a condition did not get to its later lines.
GameRunner::Ending GameRunner::timeUp(const ScriptPlayer* script, const AutoplayBot* bot) const {
    // Reaching the cap is a failure from the start, since the drivers should have finished by
    // then. Running out of the seconds asked for, or of an undriven run's time, is not.
    const bool capped = !options_.seconds && (script || bot);
    Ending ending{capped ? fmt::format("stopped after {:g} s", kLongestRun) : "time was up", capped};
    // With seconds asked for, a script held up by a condition fails the run, while one merely
    // waiting for a later time does not.
    if (script && script->current() && (capped || script->waitingForCondition())) {
        ending.reason += "; the script is still at " + script->heldAt();
        ending.failed = true;
    }
    if (capped && bot && !bot->finished()) {
        ending.reason += bot->waitingFor().empty() ? "; the bot has not won a race yet"
                                                   : "; the bot is still waiting for " + bot->waitingFor();
    }
    return ending;
}

// Added to whatever ended the run, as in "time was up; the script failed: 2 lines failed". Even a
// run that ended normally then fails.
void GameRunner::finishEnding(Ending& ending, const ScriptPlayer* script) const {
    if (!script || script->failures() == 0) return;
    ending.reason = fmt::format("{}; the script failed: {} line{} failed", ending.reason, script->failures(),
                                script->failures() == 1 ? "" : "s");
    ending.failed = true;
}

void GameRunner::report(GameSession& session, const Ending& ending, const ScriptPlayer* script) const {
    if (progressShown()) {
        out_ << fmt::format("Run over after {:.2f} s ({} frames, {:.2f} s of game time): {}.\n",
                            session.runTime(), session.frames(), session.world().time().time(),
                            ending.reason);
    }
    // Script failures were printed line by line as they happened, so only other failures still
    // need a message here.
    if (ending.failed && ending.reason.find("the script failed") == std::string::npos)
        err_ << "finwhirl run: " << ending.reason << '\n';
    if (script && script->hasExpectations()) {
        // The tally is the run's result, so it is shown even without progress; a trace on standard
        // output keeps that stream to itself.
        std::ostream& tally = traceToStandardOutput(options_) ? err_ : out_;
        tally << fmt::format("{} passed, {} failed\n", script->expectationsPassed(),
                             script->expectationsFailed());
    }
    out_.flush();
}

bool GameRunner::traceWritten(TraceWriter& trace) const {
    if (trace.endFrame()) return true;
    // errno is copied at once, because formatting and writing the message could change it. Zero
    // means that no cause was recorded.
    const int error = errno;
    err_ << fmt::format("finwhirl run: cannot write the trace {}: {}\n",
                        traceToStandardOutput(options_) ? std::string("to standard output") : *options_.trace,
                        error ? std::strerror(error) : "write failed");
    return false;
}
