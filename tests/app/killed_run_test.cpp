#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_fixture.h"

extern char** environ;

// A run killed at any moment leaves a trace of whole lines that holds everything the progress output
// had already said: both are written out as they happen, not when a buffer fills.
namespace {

using app_test::TempFolder;

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// Starts `finwhirl run` with its standard output going to a file; returns its process id.
pid_t startRun(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    std::vector<std::string> words = {FINWHIRL_PROGRAM, "run"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, FINWHIRL_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

TEST(KilledRun, LeavesWholeTraceLinesNoFurtherBehindThanTheProgressOutput) {
    for (int kill = 0; kill < 12; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const TempFolder folder;
        const auto trace = folder.path() / "trace.jsonl";
        const auto output = folder.path() / "out.txt";
        const pid_t pid =
            startRun({"--autoplay", "--data-dir", folder.path().string(), "--trace", trace.string()}, output);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 37 * kill));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        const auto traced = lines(trace);
        for (const std::string& line : traced) {
            ASSERT_TRUE(nlohmann::json::accept(line)) << "a cut line: " << line;
        }
        // Every saved setting the progress output reported is in the trace as well.
        std::size_t saved = 0;
        for (const std::string& line : lines(output))
            if (line.find("] Saved \"") != std::string::npos || line.find("] Coins: ") != std::string::npos)
                ++saved;
        std::size_t settings = 0;
        for (const std::string& line : traced)
            if (nlohmann::json::parse(line)["kind"] == "setting") ++settings;
        EXPECT_GE(settings, saved);
    }
}

}  // namespace
