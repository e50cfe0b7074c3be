/*
 * Turns the program's arguments into one command and returns its exit status. CommandLine::run()
 * declares the commands with CLI11, binding their options to local variables, then checks the
 * first word, parses, and hands the filled values to the class that does the work. The run, play
 * and shot commands share RunArguments, whose finished() turns the parsed values into RunOptions
 * for GameRunner. Validators refuse bad values during the parse, so the code after it can rely on
 * their ranges, and usage errors come out as one line with status 2.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include "balance_command.h"
#include "bundled_content.h"
#include "content_check.h"
#include "level_playtest.h"
#include "game_runner.h"
#include "game_types.h"
#include "number_text.h"
#include "run_script.h"
#include "settings_listing.h"
#include "type_reference.h"

namespace {

// The script lines and keys the runner takes, keys straight from the script reader's own list.
std::string scriptHelp() {
    // The text is a fmt format string in which the only braces are the placeholder for the key
    // names; a literal brace added to the help would have to be doubled.
    return fmt::format(
        "Script: one command per line, '#' starts a comment.\n"
        "  [at SECONDS] press PATH               press the button on the object at PATH, as a tap would\n"
        "  [at SECONDS] call PATH TYPE OP [ARG...] call a component operation (ARGs are JSON values) and\n"
        "                                        print what it returns\n"
        "  [at SECONDS] get PATH TYPE FIELD      print the value of a component's field (a reference as\n"
        "                                        the path of its object)\n"
        "  [at SECONDS] tap X Y                  tap the screen (pixels, origin bottom left)\n"
        "  [at SECONDS] swipe X1 Y1 X2 Y2        swipe from one point to another\n"
        "  [at SECONDS] key|hold|release KEY     press, hold down or let go of a key\n"
        "  [at SECONDS] stick X Y                story levels: hold the on-screen joystick at a push (x right,\n"
        "                                        y forward, each -1 to 1; 'stick 0 0' lets go)\n"
        "  [at SECONDS] walk to PATH             story levels: walk the character straight to an object and\n"
        "                                        hold the lines after it until it is there\n"
        "  [at SECONDS] wait SECONDS             hold the lines after it\n"
        "  [at SECONDS] wait until CONDITION     hold the lines after it until CONDITION holds\n"
        "  [at SECONDS] expect CONDITION         check CONDITION now; a failed one fails the run\n"
        "KEY: {}\n"
        "CONDITION: shown|hidden PATH | scene NAME | setting KEY VALUE | text PATH TEXT |\n"
        "  enabled|disabled PATH TYPE | fill PATH <|<=|=|>=|> AMOUNT | ad up|closed (a full-screen ad, which\n"
        "  holds the game and takes every press) | log LINE (wait until only)\n"
        "'at' counts seconds of run from the start (real time: pauses do not stop it); a line without\n"
        "'at' follows the line before at once. A run with expectations ends with 'N passed, N failed'.\n"
        "\n"
        "Without --seconds a run ends when its script has ended and, with --autoplay, the bot has won a\n"
        "race and is back at the level select; a run whose script or bot never gets there is stopped\n"
        "after 1800 s (exit status 1). A run with neither lasts 60 s. Exit status 0: the run went as\n"
        "asked; 1: a script line or expectation failed, a wait was still waiting when the time was up, or\n"
        "the trace could not be written.",
        fmt::join(RunScript::keyNames(), ", "));
}

// Number options say plainly what is wrong with a value, in place of CLI11's range text (which
// spells out the largest double in 309 digits).
CLI::Validator number(const std::string& what, double low, double high) {
    // The lambda captures by value because the validator is kept by the option and outlives the
    // arguments of this call. CLI11 takes an empty string as a pass and anything else as the fault
    // to report.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // Text that is no finite number is reported apart from one out of range: for --fps,
            // 'abc' gives "abc" is not a number, while 2 gives 2 is not from 3 to 1000.
            const auto value = finiteNumber(text);
            if (!value) return "\"" + text + "\" is not a number";
            if (*value < low || *value > high) return fmt::format("{} is not {}", text, what);
            return {};
        },
        "NUMBER");
}

// Whole-number options likewise, for a value past what the option holds too (in place of CLI11's
// "Could not convert").
CLI::Validator wholeNumber(long long low, long long high) {
    // The check works on the text before CLI11 converts it, so a value too large for the option's
    // own type is refused here with the allowed range.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, fault] = std::from_chars(text.data(), end, value);
            // On overflow from_chars leaves value at 0 but still moves stop past all the digits,
            // so the overflow has to be remembered by its fault code.
            const bool outOfRange = fault == std::errc::result_out_of_range;
            // Trailing characters leave stop short of the end, as in '12x'. Empty text does reach
            // the end, so the fault code must be tested too. A leading plus sign is refused, since
            // from_chars does not accept one.
            if (stop != end || (fault != std::errc() && !outOfRange))
                return "\"" + text + "\" is not a whole number";
            // outOfRange is tested first because value says nothing after an overflow: twenty
            // nines for --level are reported as not from 1 to 2147483647.
            if (outOfRange || value < low || value > high)
                return fmt::format("{} is not from {} to {}", text, low, high);
            return {};
        },
        "NUMBER");
}

// WIDTHxHEIGHT, each side from 16 to 8192 pixels.
std::optional<std::pair<int, int>> sizeIn(const std::string& text) {
    // For '1280x720' the stream reads 1280, then the letter x, then 720. Blanks around the x are
    // skipped by the stream, so '1280 x 720' passes as well.
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(text);
    // eof() holds only if the second number ran to the end of the text, so '1280x720p' fails. Both
    // limits are inclusive.
    const bool ok =
        (in >> w >> x >> h) && x == 'x' && in.eof() && w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
    if (!ok) return std::nullopt;
    return std::pair{w, h};
}

// Zero passes; the upper limit is the largest double, so any finite number from 0 up is accepted.
CLI::Validator notNegative() {
    return number("0 or more", 0.0, std::numeric_limits<double>::max());
}

// min() is the smallest normal positive double, not the most negative value, so 0 and negative
// numbers are refused while any practical interval passes.
CLI::Validator positive() {
    return number("above 0", std::numeric_limits<double>::min(), std::numeric_limits<double>::max());
}

// Refuses only the empty name; whether the folder exists is not looked at here.
CLI::Validator notEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? "an empty folder name is not a folder" : "";
        },
        "DIR");
}

// A string for run, a path for balance. The default (the bundled folder) is named, not spelled out:
// its absolute path says where the program was built, not what it does.
template <typename Folder>
void addContentOption(CLI::App& command, Folder& contentDir) {
    // Binds by reference, so contentDir must live until the parse. The check applies to a folder
    // the user gives, not to the default already stored in it.
    command.add_option("--content", contentDir, "Content folder in place of the bundled one")
        ->check(CLI::ExistingDirectory);
}

// The surface shared by run and play.
struct RunArguments {
    // Holds what goes straight to the runner. Values set here before the parse, such as window for
    // play, carry over into finished() unless an option overwrites them.
    RunOptions options;
    std::string dataDir;
    std::string script;
    std::string trace;
    double seconds = 0.0;
    double traceEvery = 0.0;
    bool noSwipes = false;
    // The option handles belong to the CLI::App and are kept to tell after the parse whether an
    // option was given at all, which the plain values cannot show: seconds is 0.0 both by default
    // and after '--seconds 0'.
    CLI::Option* dataDirOption = nullptr;
    CLI::Option* traceEveryOption = nullptr;
    CLI::Option* scriptOption = nullptr;
    CLI::Option* traceOption = nullptr;
    CLI::Option* secondsOption = nullptr;
    CLI::Option* levelOption = nullptr;
    int level = 0;
    std::string size = "1280x720";

    // CLI11 keeps references to these members and writes to them during the parse, so the object
    // must stay in place from this call until then. Each command needs its own RunArguments.
    void addTo(CLI::App& command) {
        options.contentDir = BundledContent::folder();
        command.add_option(
            "--scene", options.scene,
            "Start at this scene of the build (its name or its scene file) instead of the launch scene");
        // --scene has to be added before this option, because excludes() looks the name up among
        // the options already there. The two are alternatives: each picks where the run starts.
        levelOption = command.add_option("--level", level,
                                         "Start at this level number as the level select starts it (a story "
                                         "level, 1001 on, as the story panel does); the unlocks stay as saved")
                          ->check(wholeNumber(1, std::numeric_limits<int>::max()))
                          ->excludes("--scene");
        addContentOption(command, options.contentDir);
        dataDirOption = command
                            .add_option("--data-dir", dataDir,
                                        "Folder of the settings store (default: the "
                                        "user's data folder, ~/.local/share/finwhirl)")
                            ->check(notEmpty());
        // Captured defaults are read at the time of the call, so a default has to be in place
        // before its option is added or the help shows another value.
        command
            .add_option("--fps", options.fps,
                        "Frames per second (3 to 1000); every frame lasts exactly 1/fps")
            ->check(number("from 3 to 1000", 3.0, 1000.0))
            ->capture_default_str();
        secondsOption = command
                            .add_option("--seconds", seconds,
                                        "Seconds of run (default: until the script ends and the bot is "
                                        "back at the level select after a win, at most 1800; 60 "
                                        "without either)")
                            ->check(notNegative());
        scriptOption = command.add_option("--script", script, "Script of inputs and calls (see below)")
                           ->check(CLI::ExistingFile);
        // There is no file check here: '-' is not a file, and a trace file need not exist yet.
        traceOption = command.add_option("--trace", trace,
                                         "Write a JSON Lines trace to this file ('-': standard output, "
                                         "which then carries the trace alone)");
        // needs() takes the handle set just above, so --trace must be added first. Giving
        // --trace-every alone is then a usage error.
        traceEveryOption =
            command
                .add_option("--trace-every", traceEvery,
                            "Also trace the position and speed of every swimmer and character this often "
                            "(seconds of run)")
                ->check(positive())
                ->needs(traceOption);
        command.add_flag("--autoplay", options.autoplay, "Let the bot play");
        command.add_flag("--watch", options.watch,
                         "When a content file changes, check the content and, when it is clean, load the "
                         "scene on show again from it (the level stays); faults show on screen and the "
                         "game goes on with the old content");
        command.add_option("--tap-interval", options.tapInterval, "Seconds between the bot's race taps")
            ->check(positive())
            ->capture_default_str();
        command.add_flag("--no-swipes", noSwipes, "Let the bot never swipe (it then hits the obstacles)");
        command.add_flag("--paced", options.botPaced,
                         "Let the bot mind its stamina: no taps at draining speed or below half stamina");
        command.add_flag("--quiet", options.quiet, "Print no progress");
        command.add_flag("--open-links", options.openLinks,
                         "Open the links the game asks for (rate us, more apps) with the desktop opener");
        command.footer(scriptHelp());
    }

    // WIDTHxHEIGHT of the window or the picture.
    void addSizeTo(CLI::App& command, const char* help) {
        // Added only for commands with a window or a picture. The validator uses the same sizeIn()
        // as finished(), so text it accepts can be read there.
        command.add_option("--size", size, help)
            ->check(CLI::Validator(
                [](std::string& text) {
                    return sizeIn(text) ? std::string()
                                        : "must be WIDTHxHEIGHT, 16 to 8192 each, like 1280x720";
                },
                "WIDTHxHEIGHT"))
            ->capture_default_str();
    }

    // Call only after a successful parse and after addTo(), whose option handles are read here. It
    // works on a copy, so the arguments stay as parsed.
    RunOptions finished() const {
        RunOptions out = options;
        // The flag is phrased as a negative for the user and turned round here: without
        // --no-swipes the bot swipes.
        out.botSwipes = !noSwipes;
        // sizeIn() has a value here because the option's check refused any other text, and for a
        // command without --size the default '1280x720' parses.
        std::tie(out.width, out.height) = *sizeIn(size);
        // An option in CLI11 converts to true once it was given. Those left out are not copied, so
        // RunOptions keeps its own starting values for them.
        if (*dataDirOption) out.dataDir = dataDir;
        if (*scriptOption) out.scriptFile = script;
        if (*traceOption) out.trace = trace;
        if (*secondsOption) out.seconds = seconds;
        if (*traceEveryOption) out.traceEvery = traceEvery;
        if (*levelOption) out.level = level;
        return out;
    }
};

// Lists the commands in the order they were added. The empty filter passed to get_subcommands()
// matters: without an argument it would return only the commands parsed so far, none before the
// parse.
std::string commandNames(const CLI::App& app) {
    std::string names;
    for (const CLI::App* command : app.get_subcommands({}))
        names += (names.empty() ? "" : ", ") + command->get_name();
    return names;
}

// A usage error is one line, with where to read more, and exit status 2.
constexpr int kUsageError = 2;

// The command's path appears twice, as in: finwhirl run: PROBLEM (see 'finwhirl run --help'). The
// returned status is meant to be passed straight on by the caller.
int usageError(const std::string& problem, const std::string& command, std::ostream& err) {
    err << fmt::format("{}: {} (see '{} --help')\n", command, problem, command);
    return kUsageError;
}

// "finwhirl settings set" for a fault in `settings set`: the deepest command the parse reached.
std::string commandPath(const CLI::App& app) {
    std::string path = app.get_name();
    for (const CLI::App* command = &app;;) {
        // Looks one level down at a time and stops at the first command with no parsed subcommand,
        // so a fault in the program's own arguments gives just its name.
        const std::vector<const CLI::App*> chosen = command->get_subcommands({});
        const auto parsed =
            std::find_if(chosen.begin(), chosen.end(), [](const CLI::App* sub) { return sub->parsed(); });
        if (parsed == chosen.end()) return path;
        command = *parsed;
        path += " " + command->get_name();
    }
}

// The fault of the first word, when it is neither a command nor an option of the program itself
// (which has only --help and --version; an option of a command before the command is unknown here).
std::optional<std::string> firstWordFault(const CLI::App& app, int argc, const char* const* argv) {
    // Runs before the parse, so a missing command gets the list of names in place of the library's
    // message. argv[1] may be read only after this test.
    if (argc < 2) return "give a command: " + commandNames(app);
    const std::string first = argv[1];
    for (const char* own : {"-h", "--help", "--version"})
        if (first == own) return std::nullopt;
    // '--fps 30 run' ends here. The program's own options were let through just above, so the hint
    // about order fits whatever is left.
    if (first.starts_with('-'))
        return fmt::format("unknown option \"{}\" (a command's options follow the command)", first);
    // Only the commands directly under the program count, so 'set' on its own is unknown although
    // 'settings set' exists.
    for (const CLI::App* command : app.get_subcommands({}))
        if (command->get_name() == first) return std::nullopt;
    return fmt::format("unknown command \"{}\" (commands: {})", first, commandNames(app));
}

}  // namespace

int CommandLine::run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool processEnds) {
    CLI::App app("Finwhirl, the sea-beast racing game.", "finwhirl");
    // Exactly one command must be chosen, which lets the dispatch at the end treat the commands as
    // alternatives.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("finwhirl ") + FINWHIRL_VERSION);

    // From here to the parse, each variable bound to an option is filled by app.parse(), so it has
    // to be declared in this scope and not read earlier.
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
    // Set by the command itself, with no option to change it; finished() copies it along with the
    // rest of the options.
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
    // Makes a shot start from empty settings, so the picture does not depend on what earlier runs
    // saved.
    shotArguments.options.keepNoSettings = true;

    // Both start at the bundled folder, so 'validate' without arguments checks that folder against
    // itself. Which of the two was given is settled after the parse.
    std::string validated = BundledContent::folder();
    std::string contentDir = BundledContent::folder();
    CLI::App* validate = app.add_subcommand(
        "validate", "Check every file and reference of a content folder, or one scene file");
    const CLI::Option* validatedPath = validate->add_option(
        "path", validated,
        "Content folder (default: the bundled one, or --content's), or a scene file to check with --content");
    const CLI::Option* validatedContent =
        validate
            ->add_option("--content", contentDir,
                         "Prefabs and assets for a scene file; without a path, the folder checked (default: "
                         "the bundled ones)")
            ->check(CLI::ExistingDirectory);
    bool playLevels = false;
    validate->add_flag("--play", playLevels,
                       "Then play every level of the content folder (--content for a scene file) with "
                       "the bot and report those that cannot be finished");

    std::string settingsDir;
    CLI::App* settings =
        app.add_subcommand("settings", "Print the stored settings, one 'key = value' a line");
    CLI::Option* settingsDirOption =
        settings->add_option("--data-dir", settingsDir, "Folder of the settings store")->check(notEmpty());
    // Shared by 'set' and 'delete', each of which requires its own key argument. The value stays
    // text and is handed on unparsed.
    std::string settingKey;
    std::string settingValue;
    // fallthrough() passes options unknown to the subcommand up to 'settings', so --data-dir may
    // also follow 'set' or 'delete'.
    CLI::App* setSetting = settings->add_subcommand("set", "Store a whole number under a key")->fallthrough();
    setSetting->add_option("key", settingKey, "Key, e.g. TotalScore")->required();
    setSetting->add_option("value", settingValue, "32-bit whole number, e.g. 1199")->required();
    CLI::App* deleteSetting = settings->add_subcommand("delete", "Delete one key")->fallthrough();
    deleteSetting->add_option("key", settingKey, "Key, e.g. Level")->required();

    BalanceCommand::Arguments balanceArguments;
    balanceArguments.contentDir = BundledContent::folder();
    // The default rhythms must be stored before --intervals is added, as that option captures them
    // for the help. Intervals given by the user replace the whole list and are not added to it.
    balanceArguments.sweep.intervals = BalanceSweep::defaultIntervals();
    // hardware_concurrency() may return 0 when the count is unknown; the maximum keeps at least
    // one thread.
    balanceArguments.sweep.jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string balanceCsv;
    std::string balanceSvg;
    CLI::App* balance = app.add_subcommand(
        "balance",
        "Race the bot on every race level at a range of steady tap rhythms (and never swiping, and pacing "
        "its stamina), one world per race on all cores; print per level the slowest winning rhythm, the "
        "margin over the first rival and the time to finish");
    addContentOption(*balance, balanceArguments.contentDir);
    // The check is applied to each number in the list. Left empty, the list makes the sweep take
    // every level of the race scene.
    balance->add_option("--levels", balanceArguments.sweep.levels,
                        "Level numbers (default: every race level)")
        ->check(wholeNumber(1, std::numeric_limits<int>::max()));
    balance->add_option("--intervals", balanceArguments.sweep.intervals, "Seconds between taps to sweep")
        ->check(positive())
        ->capture_default_str();
    balance
        ->add_option("--brisk", balanceArguments.sweep.brisk,
                     "The brisk bot's seconds between taps, also raced never swiping and paced")
        ->check(positive())
        ->capture_default_str();
    // Any count up to the largest unsigned value is accepted, since the sweep itself never starts
    // more threads than it has races.
    balance->add_option("--jobs", balanceArguments.sweep.jobs, "Races run at once, one world per thread")
        ->check(wholeNumber(1, std::numeric_limits<unsigned>::max()))
        ->capture_default_str();
    CLI::Option* balanceCsvOption =
        balance->add_option("--csv", balanceCsv, "Write the table as CSV to this file");
    std::string balanceTrials;
    CLI::Option* balanceTrialsOption =
        balance->add_option("--trials", balanceTrials, "Write every race of the sweep as CSV to this file");
    CLI::Option* balanceSvgOption = balance->add_option(
        "--svg", balanceSvg, "Write a chart of the slowest winning interval (SVG) to this file");
    balance->add_flag(
        "--check", balanceArguments.check,
        "Fail (exit status 1) when the brisk bot cannot win a level or the slow one cannot lose it");

    std::vector<std::string> typeNames;
    bool typesSchema = false;
    std::string typesFolder;
    CLI::App* types = app.add_subcommand(
        "types",
        "Print a reference (Markdown) of every component type content may name: its fields with their "
        "types, defaults and rules, its operations and the tags its code looks for");
    types->add_option("names", typeNames, "Only these types (default: all)");
    types->add_flag("--schema", typesSchema, "Print the JSON Schema of scene files instead");
    CLI::Option* typesFolderOption =
        types
            ->add_option(
                "--write", typesFolder,
                "Write the reference and the schema to this folder (components.md, scene.schema.json)")
            ->check(CLI::ExistingDirectory);

    // Has to come after every command is added, because it compares the first word with their
    // names and lists them.
    if (const auto fault = firstWordFault(app, argc, argv)) return usageError(*fault, "finwhirl", err);
    try {
        // CLI11 reports help and version requests by exception too, so the catch handles both
        // those and real faults. No command has started at this point.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and the version are printed as asked; anything else is a usage error.
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(error, out, err);
        // The path is read from the app after the failed parse, which still records the commands
        // it had reached, so the hint names the help of the right one.
        return usageError(error.what(), commandPath(app), err);
    }
    // A command converts to true when the parse reached it. Each branch returns, so the order of
    // these tests does not matter for the commands directly under the program.
    if (*run) {
        RunOptions options = runArguments.finished();
        options.processEnds = processEnds;
        return GameRunner(options, out, err).run();
    }
    if (*play) {
        RunOptions options = playArguments.finished();
        // Only play offers --mute; run and shot leave sound as RunOptions has it.
        options.sound = !mute;
        options.processEnds = processEnds;
        return GameRunner(options, out, err).run();
    }
    if (*shot) {
        RunOptions options = shotArguments.finished();
        options.shotFile = shotFile;
        options.processEnds = processEnds;
        return GameRunner(options, out, err).run();
    }
    if (*validate) {
        // `validate --content DIR` checks DIR, as `run --content DIR` plays it.
        if (validatedContent->count() > 0 && validatedPath->count() == 0) validated = contentDir;
        const int faults = ContentCheck::run(validated, contentDir, out, err);
        // The levels are played only when the check found nothing; otherwise its result is the
        // exit status, whether or not --play was given.
        if (faults != 0 || !playLevels) return faults;
        // A scene file is checked with its content folder, whose levels are the ones played.
        return LevelPlaytest::run(std::filesystem::is_directory(validated) ? validated : contentDir, out, err);
    }
    if (*balance) {
        // The three output files are passed on only when asked for. The plain strings cannot show
        // that, as an option left out leaves them empty.
        if (*balanceCsvOption) balanceArguments.csv = balanceCsv;
        if (*balanceSvgOption) balanceArguments.svg = balanceSvg;
        if (*balanceTrialsOption) balanceArguments.trials = balanceTrials;
        return BalanceCommand::run(balanceArguments, out, err);
    }
    if (*types) {
        // Stays without a value unless --write was given, which keeps 'no folder' distinct from a
        // folder name.
        std::optional<std::filesystem::path> folder;
        if (*typesFolderOption) folder = typesFolder;
        return TypeReference(gameTypes()).command(typeNames, typesSchema, folder, out, err);
    }
    // Only settings is left here, since one command is required and the others have returned. Its
    // subcommands are optional: 'settings' alone prints the store, 'settings --data-dir DIR'
    // prints the one in DIR.
    std::optional<std::filesystem::path> dataDir;
    if (*settingsDirOption) dataDir = settingsDir;
    // The subcommands are tested before the listing because 'settings' counts as parsed along with
    // them.
    if (*setSetting) return SettingsListing::set(dataDir, settingKey, settingValue, out, err);
    if (*deleteSetting) return SettingsListing::remove(dataDir, settingKey, out, err);
    return SettingsListing::print(dataDir, out, err);
}
