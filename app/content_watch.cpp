#include "content_watch.h"

#include <string>

#include "game_session.h"
#include "game_types.h"
#include "platform/content/content_error.h"
#include "platform/content/content_library.h"

namespace {

constexpr std::size_t kFaultsOnScreen = 2;  // under the notice that says what happened

}  // namespace

ContentWatch::ContentWatch(std::filesystem::path folder, GameSession& session, std::ostream& out)
    : folder_(std::move(folder)), session_(session), out_(out), seen_(snapshot()) {}

void ContentWatch::poll(double runTime) {
    if (runTime - lastLook_ < kLookEverySeconds) return;
    lastLook_ = runTime;
    check();
}

ContentWatch::Outcome ContentWatch::check() {
    Snapshot now = snapshot();
    if (now != seen_) {
        seen_ = std::move(now);
        changed_ = true;
        return Outcome::Changing;
    }
    if (!changed_) return Outcome::Unchanged;
    changed_ = false;
    return reload();
}

// A file that goes while the folder is read is simply left out of this look.
ContentWatch::Snapshot ContentWatch::snapshot() const {
    Snapshot files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const auto written = it->last_write_time(error);
        const auto size = it->file_size(error);
        if (!error) files[it->path()] = {written, size};
    }
    return files;
}

// Every scene is checked before anything changes: a fault found only while loading the scene again
// would leave the player without one.
ContentWatch::Outcome ContentWatch::reload() {
    fw::Notices& notices = session_.world().notices();
    std::vector<fw::ContentFault> faults = fw::ContentLibrary::validate(folder_, gameTypes());
    if (faults.empty()) {
        try {
            session_.reloadWith(fw::ContentLibrary::load(folder_, gameTypes()));
        } catch (const fw::ContentError& error) {
            faults = error.faults();
        }
    }
    if (!faults.empty()) {
        const std::string summary = "Content not reloaded: " + std::to_string(faults.size()) + " fault" +
                                    (faults.size() == 1 ? "" : "s") + "; the game goes on with the old content";
        out_ << summary << '\n';
        notices.post(summary);
        for (std::size_t i = 0; i < faults.size(); ++i) {
            out_ << "  " << faults[i].text() << '\n';
            if (i < kFaultsOnScreen) notices.post(faults[i].text());
        }
        out_.flush();  // seen at once, also when the output goes to a file
        return Outcome::Faulty;
    }
    const std::string done = "Content reloaded: " + session_.world().scenes().activeSceneName() + " again";
    out_ << done << std::endl;
    notices.post(done);
    return Outcome::Reloaded;
}
