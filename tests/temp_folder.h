#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

// A folder below the system's temporary folder that is this test's alone: named after the process and
// a count, so test programs running side by side (and several builds' tests on one machine) never
// share one, and removed with all that was made in it (a settings store's journal files too).
class TempFolder {
public:
    explicit TempFolder(const std::string& purpose) {
        static std::atomic<int> made{0};
        path_ = std::filesystem::temp_directory_path() /
                ("finwhirl-" + purpose + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
