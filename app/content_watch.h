#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <utility>

class GameSession;

// `play --watch`: keeps an eye on the content folder while the game runs. When a file in it changes
// and the folder then stays as it is for one look (a generator writing several files is done), the
// whole folder is read and checked again; clean content replaces the running content and the
// scene on show is loaded again from it (the saved level stays, so the player keeps the level), while
// faulty content is kept out: its faults show on screen and in the output, and the game goes on with
// what it had.
class ContentWatch {
public:
    enum class Outcome { Unchanged, Changing, Reloaded, Faulty };

    static constexpr double kLookEverySeconds = 0.25;  // of run time

    ContentWatch(std::filesystem::path folder, GameSession& session, std::ostream& out);

    // Once a frame: looks at the folder when kLookEverySeconds have passed since the last look.
    void poll(double runTime);
    // Looks at the folder now.
    Outcome check();

private:
    using Stamp = std::pair<std::filesystem::file_time_type, std::uintmax_t>;  // written, size
    using Snapshot = std::map<std::filesystem::path, Stamp>;

    Snapshot snapshot() const;
    Outcome reload();

    std::filesystem::path folder_;
    GameSession& session_;
    std::ostream& out_;
    Snapshot seen_;
    bool changed_ = false;  // seen changing at the last look
    double lastLook_ = 0.0;
};
