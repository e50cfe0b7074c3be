/*
 * Loads the content, turns down requested levels that the race scene lacks, runs the sweep and
 * hands its summaries to a report, which prints the table and fills the requested files. A failure
 * in loading, in the level check or in the sweep's result ends the run with 1 and a message on the
 * error stream, before the table is printed. The exit status then depends on the files being
 * written and, if asked for, on the report's problems.
 */
#include "balance_command.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>

#include "balance_report.h"
#include "game_types.h"
#include "platform/content/content_error.h"
#include "platform/content/content_library.h"
#include "terminal_progress.h"

namespace {

bool writeFile(const std::filesystem::path& file, const std::function<void(std::ostream&)>& write,
               std::ostream& err) {
    std::ofstream out(file);
    if (out) write(out);
    // Flushing before the state is tested brings out errors that buffered text would hide until
    // the file closes, so these are reported like a failed open.
    out.flush();
    if (out) return true;
    err << "finwhirl balance: cannot write " << file.string() << '\n';
    return false;
}

}  // namespace

int BalanceCommand::run(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    std::unique_ptr<fw::ContentLibrary> content;
    std::vector<int> known;
    try {
        content = fw::ContentLibrary::load(arguments.contentDir, gameTypes());
        // Entering the race scene here checks the scenes every trial loads, before the threads start.
        known = BalanceSweep::raceLevels(*content);
    } catch (const fw::ContentError& error) {
        err << "finwhirl balance: the content in " << arguments.contentDir.string() << " cannot be loaded:\n";
        for (const fw::ContentFault& fault : error.faults()) err << "  " << fault.text() << '\n';
        return 1;
    }
    // An empty request passes this loop untouched; whether the sweep found any levels is tested
    // after it has run.
    for (int level : arguments.sweep.levels) {
        if (std::find(known.begin(), known.end(), level) != known.end()) continue;
        std::string levels;
        for (int number : known) levels += (levels.empty() ? "" : " ") + std::to_string(number);
        err << "finwhirl balance: " << RaceTrial::kRaceScene << " has no level " << level
            << " (its levels: " << (levels.empty() ? "none" : levels) << ")\n";
        return 1;
    }
    // The lambda ends the progress display's life before anything more is written to the error
    // stream. The options are copied because the callback refers to that local display.
    const BalanceSweep::Sweep sweep = [&] {
        TerminalProgress progress(err, TerminalProgress::onTerminal(), "finwhirl balance", "races");
        BalanceSweep::Options options = arguments.sweep;
        options.progress = [&](std::size_t done, std::size_t total) { progress.update(done, total); };
        return BalanceSweep::run(*content, options);
    }();
    const std::vector<BalanceSweep::LevelSummary>& levels = sweep.levels;
    if (levels.empty()) {
        err << "finwhirl balance: the content has no race levels in " << RaceTrial::kRaceScene << '\n';
        return 1;
    }
    const BalanceReport report(levels, arguments.sweep);
    report.table(out);
    // Each write stands to the left of the &&, so one failed file does not keep the later ones
    // from being tried.
    bool written = true;
    if (arguments.csv)
        written = writeFile(
                      *arguments.csv, [&](std::ostream& file) { report.csv(file); }, err) &&
                  written;
    if (arguments.svg)
        written = writeFile(
                      *arguments.svg, [&](std::ostream& file) { report.svg(file); }, err) &&
                  written;
    if (arguments.trials) {
        written = writeFile(
                      *arguments.trials,
                      [&](std::ostream& file) { BalanceReport::trialsCsv(sweep.trials, file); }, err) &&
                  written;
    }
    // A failed write ends the run before the check, so its problems are not listed then.
    if (!written) return 1;
    if (!arguments.check) return 0;
    const std::vector<std::string> problems = report.problems();
    for (const std::string& problem : problems) err << "finwhirl balance: " << problem << '\n';
    return problems.empty() ? 0 : 1;
}
