#include "command_line.h"

#include <ostream>
#include <sstream>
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
    std::string size = "1280x720";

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

    // WIDTHxHEIGHT of the window or the picture.
    void addSizeTo(CLI::App& command, const char* help) {
        command.add_option("--size", size, help)
            ->check(CLI::Validator(
                [](std::string& text) {
                    int w = 0, h = 0;
                    char x = 0;
                    std::istringstream in(text);
                    const bool ok = (in >> w >> x >> h) && x == 'x' && in.eof() && w >= 16 && h >= 16 &&
                                    w <= 8192 && h <= 8192;
                    return ok ? std::string() : "must be WIDTHxHEIGHT, 16 to 8192 each, like 1280x720";
                },
                "WIDTHxHEIGHT"))
            ->capture_default_str();
    }

    RunOptions finished() const {
        RunOptions out = options;
        std::istringstream in(size);
        char x = 0;
        in >> out.width >> x >> out.height;
        if (*dataDirOption) out.dataDir = dataDir;
        if (*scriptOption) out.scriptFile = script;
        if (*traceOption) out.trace = trace;
        if (*secondsOption) out.seconds = seconds;
        return out;
    }
};

}  // namespace

int CommandLine::run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app("Finwhirl, the sea-beast racing game.", "finwhirl");
    app.require_subcommand(1);

    RunArguments runArguments;
    CLI::App* run =
        app.add_subcommand("run", "Step the game headless at a fixed frame rate and print progress");
    runArguments.addTo(*run);

    RunArguments playArguments;
    CLI::App* play = app.add_subcommand(
        "play",
        "Play the game in a window with sound: mouse or touch, keys Escape (back), Q, W, M and the "
        "arrows, F11 fullscreen. Scripts and --autoplay drive it as in 'run'; frames take the real time");
    playArguments.addTo(*play);
    playArguments.options.window = true;
    playArguments.addSizeTo(*play, "Window size");
    play->add_flag("--fullscreen", playArguments.options.fullscreen, "Start fullscreen");
    bool mute = false;
    play->add_flag("--mute", mute, "Play without sound");

    RunArguments shotArguments;
    CLI::App* shot = app.add_subcommand(
        "shot",
        "Run headless (after an optional script) for --seconds, then draw that frame off-screen to a PNG. "
        "Without --data-dir it starts from empty settings, like a first launch");
    shotArguments.addTo(*shot);
    shotArguments.addSizeTo(*shot, "Picture size");
    std::string shotFile;
    shot->add_option("--out", shotFile, "PNG file to write")->required();
    shotArguments.options.keepNoSettings = true;

    std::string contentDir = FINWHIRL_CONTENT_DIR;
    CLI::App* validate = app.add_subcommand("validate", "Check every file and reference of a content folder");
    validate->add_option("dir", contentDir, "Content folder")->capture_default_str();

    std::string settingsDir;
    CLI::App* settings =
        app.add_subcommand("settings", "Print the stored settings, one 'key = value' a line");
    CLI::Option* settingsDirOption =
        settings->add_option("--data-dir", settingsDir, "Folder of the settings store");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err);
    }
    if (*run) return GameRunner(runArguments.finished(), out, err).run();
    if (*play) {
        RunOptions options = playArguments.finished();
        options.sound = !mute;
        return GameRunner(options, out, err).run();
    }
    if (*shot) {
        RunOptions options = shotArguments.finished();
        options.shotFile = shotFile;
        return GameRunner(options, out, err).run();
    }
    if (*validate) return ContentCheck::run(contentDir, out, err);
    std::optional<std::filesystem::path> dataDir;
    if (*settingsDirOption) dataDir = settingsDir;
    return SettingsListing::print(dataDir, out, err);
}
