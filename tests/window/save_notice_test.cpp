#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "offscreen_game.h"
#include "platform/app/notices.h"

// A save that fails is told to the player on screen, not only in the log.
namespace window_test {
namespace {

namespace fs = std::filesystem;

// A settings file in a folder of its own, whose saves the disk refuses, as a full disk would.
class RefusingStore {
public:
    RefusingStore() : dir_(fs::temp_directory_path() / ("finwhirl-notice-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
        fw::SettingsStore::open(file());  // made, then shut
        sqlite3* db = nullptr;
        sqlite3_open(file().c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TRIGGER full BEFORE INSERT ON settings "
                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~RefusingStore() { fs::remove_all(dir_); }
    fs::path file() const { return dir_ / fw::SettingsStore::kFileName; }

private:
    fs::path dir_;
};

bool noticeRed(glm::vec4 color) {
    return color.r > 0.4f && color.g < 0.15f && color.b < 0.15f;
}

TEST(SaveNotice, AFailedSaveIsShownOverTheGameAndGoesAfterItsSeconds) {
    RefusingStore refusing;
    OffscreenGame game({1280, 720}, fw::SettingsStore::open(refusing.file()));
    game.enter("MainMenu");
    game.run(0.5);
    // Where the strip goes: the top of the screen, below the banner.
    const glm::ivec2 strip = game.pixelAt({200.0f, 640.0f});
    const glm::ivec2 textFrom = game.pixelAt({170.0f, 656.0f});
    const glm::ivec2 textTo = game.pixelAt({1110.0f, 600.0f});
    const fw::Picture before = game.draw();
    ASSERT_FALSE(noticeRed(before.at(strip)));
    const int brightBefore = countPixels(before, textFrom, textTo, bright);

    // The player accepts the privacy policy, which cannot be stored.
    ASSERT_TRUE(game.pressButton("PrivacyCanvas/PrivacyPanel/Accept"));
    game.run(0.1);
    bool logged = false;
    for (const fw::LogEntry& line : game.world().log().entries())
        logged |= line.level == fw::LogLevel::Error && line.message.find("disk is full") != std::string::npos;
    EXPECT_TRUE(logged);
    const auto shown = game.world().notices().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->message.rfind("Progress could not be saved or read: settings file '", 0), 0u)
        << shown.front()->message;
    const fw::Picture during = game.draw();
    EXPECT_TRUE(noticeRed(during.at(strip)));
    EXPECT_GT(countPixels(during, textFrom, textTo, bright), brightBefore + 300) << "the message's letters";

    game.run(fw::Notices::kShownSeconds);
    EXPECT_TRUE(game.world().notices().shown().empty());
    const fw::Picture after = game.draw();
    EXPECT_FALSE(noticeRed(after.at(strip)));
}

}  // namespace
}  // namespace window_test
