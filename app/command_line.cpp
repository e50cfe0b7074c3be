#include "command_line.h"

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "content_check.h"
#include "game_runner.h"
#include "settings_listing.h"

namespace {

constexpr const char* kScriptHelp =
    "Script: one command per line, '#' starts a comment.\n"
    "  [at SECONDS] press PATH               press the button on the object at PATH\n"
    "  [at SECONDS] call PATH TYPE OP [ARG...] call a component operation; ARGs are JSON values\n"
    "  [at SECONDS] tap X Y                  tap the screen (pixels, origin bottom left)\n"
    "  [at SECONDS] swipe X1 Y1 X2 Y2        swipe from one point to another\n"
    "  [at SECONDS] key|hold|release KEY     Escape (Back), Q, W, M, Space, Return, Left, Right, Up, Down\n"
    "  [at SECONDS] wait SECONDS             hold the lines after it\n"
    "  [at SECONDS] wait until shown|hidden PATH | scene NAME | setting KEY VALUE | text PATH TEXT | log "
    "LINE\n"
    "'at' counts seconds of run from the start (real time: pauses do not stop it); a line without\n"
    "'at' follows the line before at once.";

// The surface shared by run and play.
struct RunArguments {
    RunOptions options;
    std::string dataDir;
    std::string script;
    std::string trace;
    double seconds = 0.0;
    CLI::Option* dataDirOption = nullptr;
    CLI::Option* scriptOption = nullptr;
    CLI::Option* traceOption = nullptr;
    CLI::Option* secondsOption = nullptr;

    void addTo(CLI::App& command) {
        options.contentDir = FINWHIRL_CONTENT_DIR;
        command.add_option(
            "--scene", options.scene,
            "Start at this scene of the build (its name or its scene file) instead of the launch scene");
        command.add_option("--content", options.contentDir, "Content folder in place of the bundled one")
            ->check(CLI::ExistingDirectory)
            ->capture_default_str();
        dataDirOption = command.add_option("--data-dir", dataDir,
                                           "Folder of the settings store (default: the "
                                           "user's data folder, ~/.local/share/finwhirl)");
        command
            .add_option("--fps", options.fps,
                        "Frames per second (3 to 1000); every frame lasts exactly 1/fps")
            ->check(CLI::Range(3.0f, 1000.0f))
            ->capture_default_str();
        secondsOption = command
                            .add_option("--seconds", seconds,
                                        "Seconds of run (default: until the script ends and the bot is "
                                        "back at the level select after a win; 60 without either)")
                            ->check(CLI::NonNegativeNumber);
        scriptOption = command.add_option("--script", script, "Script of inputs and calls (see below)")
                           ->check(CLI::ExistingFile);
        traceOption = command.add_option("--trace", trace,
                                         "Write a JSON Lines trace to this file ('-': standard output, "
                                         "which then carries the trace alone)");
        command.add_flag("--autoplay", options.autoplay, "Let the bot play");
        command.add_option("--tap-interval", options.tapInterval, "Seconds between the bot's race taps")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
        command.add_flag("--quiet", options.quiet, "Print no progress");
        command.add_flag("--open-links", options.openLinks,
                         "Open the links the game asks for (rate us, more apps) with the desktop opener");
        command.footer(kScriptHelp);
    }

    RunOptions finished() const {
        RunOptions out = options;
        if (*dataDirOption) out.dataDir = dataDir;
        if (*scriptOption) out.scriptFile = script;
        if (*traceOption) out.trace = trace;
        if (*secondsOption) out.seconds = seconds;
        return out;
    }
};

}  // namespace

int CommandLine::run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app("Finwhirl, the sea-beast racing game, played headless.", "finwhirl");
    app.require_subcommand(1);

    RunArguments runArguments;
    CLI::App* run =
        app.add_subcommand("run", "Step the game headless at a fixed frame rate and print progress");
    runArguments.addTo(*run);

    RunArguments playArguments;
    CLI::App* play = app.add_subcommand(
        "play",
        "Play the game. There is no window yet, so this is the same as 'run' (headless, with progress)");
    playArguments.addTo(*play);

    std::string validated = FINWHIRL_CONTENT_DIR;
    std::string contentDir = FINWHIRL_CONTENT_DIR;
    CLI::App* validate = app.add_subcommand(
        "validate", "Check every file and reference of a content folder, or one scene file");
    validate->add_option("path", validated, "Content folder, or a scene file to check with --content")
        ->capture_default_str();
    validate->add_option("--content", contentDir, "Prefabs and assets for a scene file")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();

    std::string settingsDir;
    CLI::App* settings =
        app.add_subcommand("settings", "Print the stored settings, one 'key = value' a line");
    CLI::Option* settingsDirOption =
        settings->add_option("--data-dir", settingsDir, "Folder of the settings store");
    std::string settingKey;
    std::string settingValue;
    CLI::App* setSetting = settings->add_subcommand("set", "Store a whole number under a key")->fallthrough();
    setSetting->add_option("key", settingKey, "Key, e.g. TotalScore")->required();
    setSetting->add_option("value", settingValue, "32-bit whole number, e.g. 1199")->required();
    CLI::App* deleteSetting = settings->add_subcommand("delete", "Delete one key")->fallthrough();
    deleteSetting->add_option("key", settingKey, "Key, e.g. Level")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err);
    }
    if (*run) return GameRunner(runArguments.finished(), out, err).run();
    if (*play) return GameRunner(playArguments.finished(), out, err).run();
    if (*validate) return ContentCheck::run(validated, contentDir, out, err);
    std::optional<std::filesystem::path> dataDir;
    if (*settingsDirOption) dataDir = settingsDir;
    if (*setSetting) return SettingsListing::set(dataDir, settingKey, settingValue, out, err);
    if (*deleteSetting) return SettingsListing::remove(dataDir, settingKey, out, err);
    return SettingsListing::print(dataDir, out, err);
}
