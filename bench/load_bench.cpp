// Loading the bundled content and playing it headless: reading the content, checking all of it, launching
// into the first scene, how long the level scene takes to load (the first time, as a launch pays it with
// the scene's check, and later), and how many seconds of play a whole `finwhirl run --autoplay` process
// simulates per second of wall time, its settings store on disk, beside the same process that starts
// and exits at once and beside the same run with its store in memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "autoplay_bot.h"
#include "bundled_content.h"
#include "game_session.h"
#include "game_types.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"

namespace {

constexpr double kRaceCap = 600.0;  // seconds of run; a bot that has not won by then is stuck

const fw::ContentLibrary& bundledContent() {
    static const std::unique_ptr<fw::ContentLibrary> content =
        fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
    return *content;
}

void BM_LoadContentLibrary(benchmark::State& state) {
    for (auto _ : state) {
        auto content = fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
        benchmark::DoNotOptimize(content.get());
    }
}
BENCHMARK(BM_LoadContentLibrary)->Unit(benchmark::kMillisecond);

// The whole-library check of finwhirl validate: every scene and prefab built into a scratch world.
void BM_ValidateContentLibrary(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::ContentLibrary::validate(BundledContent::folder(), gameTypes()));
}
BENCHMARK(BM_ValidateContentLibrary)->Unit(benchmark::kMillisecond);

// Launch as a player meets it: the content read, then the launch scene checked and entered.
void BM_LaunchToFirstScene(benchmark::State& state) {
    for (auto _ : state) {
        const auto content = fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
        GameSession session(*content, fw::SettingsStore::inMemory(), 60.0f);
        if (const auto problem = session.enter("")) state.SkipWithError(problem->c_str());
    }
}
BENCHMARK(BM_LaunchToFirstScene)->Unit(benchmark::kMillisecond);

// Enters the level scene in a session made beforehand; the wall time the entry took.
std::chrono::duration<double> timedEntry(GameSession& session, benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    if (const auto problem = session.enter("MainScene")) state.SkipWithError(problem->c_str());
    return std::chrono::steady_clock::now() - start;
}

// The median of some times, in milliseconds.
double medianMs(std::vector<double> seconds) {
    if (seconds.empty()) return 0.0;
    std::sort(seconds.begin(), seconds.end());
    return 1e3 * seconds[(seconds.size() - 1) / 2];
}

// The first load of the level scene in a launch: a library that has not built it yet checks it too.
// Each iteration also loads the scene again from the same library, untimed by the case (a later load,
// the next race of the launch), to give the ratio of the two in the same run: first_per_later. The
// library is read and freed, and each session made and ended, outside the times. The counters are
// medians over the iterations, as the perf kit's load_first gives them, so that a few loads slowed by
// a busy machine do not move them.
void BM_LoadMainScene(benchmark::State& state) {
    std::vector<double> first, later;
    for (auto _ : state) {
        state.PauseTiming();
        auto content = fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
        auto session = std::make_unique<GameSession>(*content, fw::SettingsStore::inMemory(), 60.0f);
        state.ResumeTiming();
        first.push_back(timedEntry(*session, state).count());
        state.PauseTiming();
        session = std::make_unique<GameSession>(*content, fw::SettingsStore::inMemory(), 60.0f);
        later.push_back(timedEntry(*session, state).count());
        session.reset();
        content.reset();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = medianMs(first);
    state.counters["later_ms"] = medianMs(later);
    state.counters["first_per_later"] = medianMs(later) > 0 ? medianMs(first) / medianMs(later) : 0.0;
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond);

// A later load of the level scene (the next race of the same launch).
void BM_LoadMainSceneAgain(benchmark::State& state) {
    const fw::ContentLibrary& content = bundledContent();
    GameSession(content, fw::SettingsStore::inMemory(), 60.0f).enter("MainScene");
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<GameSession>(content, fw::SettingsStore::inMemory(), 60.0f);
        state.ResumeTiming();
        if (const auto problem = session->enter("MainScene")) state.SkipWithError(problem->c_str());
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadMainSceneAgain)->Unit(benchmark::kMillisecond);

// Plays a session with the bot until it has won a race and is back at the level select; returns the
// seconds of run that took.
double playToFirstWin(GameSession& session, benchmark::State& state) {
    AutoplayBot bot(session.world(), AutoplayBot::Settings{}, [](const std::string&) {});
    while (!bot.finished() && session.runTime() < kRaceCap) {
        bot.beforeFrame(session.runTime());
        session.step();
    }
    if (!bot.finished()) state.SkipWithError(("the bot got stuck: " + bot.waitingFor()).c_str());
    return session.runTime();
}

// The race alone: level 1 with the shark, from the level scene's load to the level select.
void BM_AutoplayRace(benchmark::State& state) {
    const fw::ContentLibrary& content = bundledContent();
    double simulated = 0.0;
    for (auto _ : state) {
        GameSession session(content, fw::SettingsStore::inMemory(), 60.0f);
        session.enter("MainScene");
        simulated += playToFirstWin(session, state);
    }
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["simulated_s_per_race"] =
        benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoplayRace)->Unit(benchmark::kMillisecond);

// ---- the whole process

// A fresh data folder for one run (a new settings file, as a first launch has), in a folder on disk
// ("/var/tmp") or in memory ("/dev/shm"); the program makes it, as a first launch does.
class DataFolder {
public:
    explicit DataFolder(const std::filesystem::path& root)
        : path_(root / ("finwhirl-bench-" + std::to_string(std::random_device{}()))) {}
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

const std::filesystem::path kOnDisk = "/var/tmp";
const std::filesystem::path kInMemory = "/dev/shm";

// Runs the game program with these arguments and a fresh data folder under root, its standard output
// dropped; returns the wall seconds from its start to its exit (the folder's removal left out), or a
// negative number when it failed. It is started as a shell (and the measuring kit) starts it: fork, then
// exec.
double runProgram(std::vector<std::string> arguments, const std::filesystem::path& root) {
    const DataFolder data(root);
    arguments.insert(arguments.begin(), {std::string(FINWHIRL_PROGRAM), std::string("run")});
    arguments.insert(arguments.end(), {std::string("--data-dir"), data.path()});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, 1) < 0) _exit(127);
        execv(FINWHIRL_PROGRAM, argv.data());
        _exit(127);
    }
    int status = 0;
    const bool exited = child > 0 && waitpid(child, &status, 0) == child;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    return exited && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall.count() : -1.0;
}

// The seconds of run the program reports for a launch played to level 1 won ("Run over after 41.23 s").
double simulatedSecondsOfRun() {
    const DataFolder data(kInMemory);
    const std::string command = std::string(FINWHIRL_PROGRAM) + " run --autoplay --data-dir " + data.path();
    FILE* output = popen(command.c_str(), "r");
    if (!output) return 0.0;
    double seconds = 0.0;
    char line[4096];
    while (std::fgets(line, sizeof line, output)) std::sscanf(line, "Run over after %lf s", &seconds);
    pclose(output);
    return seconds;
}

// The README's run as a player starts it: the process launched, the menus and the shop, level 1 won,
// back at the level select, its settings store on disk (the case's time). Beside each run, in turn: the
// same run with the store in memory, which shows what the store's flushes to the disk cost, and a run
// of the same program that exits after launch.
void BM_AutoplayFromLaunch(benchmark::State& state) {
    const double simulatedPerRun = simulatedSecondsOfRun();
    if (simulatedPerRun <= 0.0) state.SkipWithError("the run reported no seconds of play");
    const bool inMemory = std::filesystem::is_directory(kInMemory);
    double onDisk = 0.0;
    double inMemoryTime = 0.0;
    double launchTime = 0.0;
    for (auto _ : state) {
        const double played = runProgram({"--autoplay", "--quiet"}, kOnDisk);
        // The runs beside it are left out of the case's time.
        state.PauseTiming();
        const double playedInMemory = inMemory ? runProgram({"--autoplay", "--quiet"}, kInMemory) : 0.0;
        const double launched = runProgram({"--quiet", "--seconds", "0"}, kOnDisk);
        state.ResumeTiming();
        if (played < 0.0 || playedInMemory < 0.0 || launched < 0.0) {
            state.SkipWithError("the program failed");
            break;
        }
        onDisk += played;
        inMemoryTime += playedInMemory;
        launchTime += launched;
    }
    const double runs = static_cast<double>(state.iterations());
    if (onDisk <= 0.0) return;
    state.counters["simulated_s_per_wall_s"] = simulatedPerRun * runs / onDisk;
    if (inMemory && inMemoryTime > 0.0) {
        state.counters["simulated_s_per_wall_s_store_in_memory"] = simulatedPerRun * runs / inMemoryTime;
        state.counters["store_flush_share"] = 1.0 - inMemoryTime / onDisk;
    }
    state.counters["launch_share"] = launchTime / onDisk;
    state.counters["simulated_s_per_run"] = simulatedPerRun;
}
// Named as it stands (no time options in its name), so the measuring scripts find it by that name.
BENCHMARK(BM_AutoplayFromLaunch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
