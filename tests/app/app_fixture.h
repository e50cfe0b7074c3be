#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bundled_content.h"
#include "command_line.h"
#include "game_types.h"
#include "platform/content/content_library.h"
#include "temp_folder.h"

namespace app_test {

using ::TempFolder;

// The bundled content (or the folder FINWHIRL_CONTENT names), loaded once for in-process sessions.
inline const fw::ContentLibrary& bundledLibrary() {
    static const std::unique_ptr<fw::ContentLibrary> library = [] {
        const char* dir = std::getenv("FINWHIRL_CONTENT");
        return fw::ContentLibrary::load(dir ? dir : BundledContent::folder(), gameTypes());
    }();
    return *library;
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a run's JSON Lines trace.
inline std::vector<nlohmann::json> readTrace(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Script lines that start level 1's race from its start pop-up and wait for the countdown to end.
inline constexpr const char* kRaceStartLines =
    "wait until shown Popups/StartPanel\nwait 1.5\npress Popups/StartPanel/Go\nwait until hidden "
    "HUD/RacePanel\n";

// Script lines for `pairs` strokes of the right (W) then the left (Q) button, `seconds` apart.
inline std::string strokeLines(int pairs, double seconds = 0.15) {
    const std::string wait = "wait " + std::to_string(seconds) + "\n";
    std::string lines;
    for (int i = 0; i < pairs; ++i) lines += "key W\n" + wait + "key Q\n" + wait;
    return lines;
}

// What a shell command printed on its standard output.
inline std::string outputOf(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char chunk[512];
    while (pipe && std::fgets(chunk, sizeof chunk, pipe)) text += chunk;
    if (pipe) ::pclose(pipe);
    return text;
}

// What one `finwhirl ...` gave back, run in this process.
struct CliResult {
    int status = 0;
    std::string out;
    std::string err;
};

inline CliResult finwhirl(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv = {"finwhirl"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int status = CommandLine::run(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

}  // namespace app_test
