/*
 * Runs the settings command, and once the run command, through finwhirl() with real argument
 * lists, then checks the exit status, both output texts and what is left on disk. Each case works
 * in a TempFolder of its own, so the tests share no stored state. Reading must not change the data
 * folder, and a path or file that cannot be used must be reported with status 1 and stay as it
 * was.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <set>
#include <string>

#include "app_fixture.h"
#include "platform/settings/settings_store.h"

namespace {

using app_test::finwhirl;
using app_test::TempFolder;

TEST(SettingsCommand, PrintsEveryStoredKeyWithItsValue) {
    const TempFolder data;
    {
        // The inner block ends the store's life before the command runs, so the listing reads what
        // was saved and not a store still open here.
        const auto store = fw::SettingsStore::open(data.path() / fw::SettingsStore::kFileName);
        store->setInt("TotalScore", 1000);
        store->setInt("SavedQuest", 1);
        store->setInt("Level", -1);
    }
    // The store, and the log it keeps its latest saves in until the log is folded into it.
    const auto filesInFolder = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            names.insert(entry.path().filename().string());
        return names;
    };
    // Taken after the store is closed and before the command runs, so a name that differs later
    // comes from the listing.
    const std::set<std::string> before = filesInFolder();
    const auto result = finwhirl({"settings", "--data-dir", data.path().string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("TotalScore = 1000\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("SavedQuest = 1\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Level = -1\n"), std::string::npos) << result.out;
    // Looking leaves the folder as it was: no lock or log files beside the store.
    EXPECT_EQ(filesInFolder(), before);
}

TEST(SettingsCommand, AFolderWithoutAStoreIsReportedAndLeftEmpty) {
    const TempFolder data;
    const auto result = finwhirl({"settings", "--data-dir", data.path().string()});
    EXPECT_EQ(result.status, 0);
    // Having nothing to list is no error: the status stays 0 and a message explains the empty
    // result.
    EXPECT_NE(result.out.find("No settings stored yet"), std::string::npos) << result.out;
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

// A data folder that is a file is a mistyped argument: refused by every settings command, and a
// folder that is not there is not made by a listing.
TEST(SettingsCommand, AFileGivenAsTheFolderIsRefusedAndAMissingFolderIsNotMade) {
    const TempFolder data;
    const std::string file = data.write("settings.txt", "not a folder").string();
    const std::vector<std::vector<std::string>> commands = {
        {"settings", "--data-dir", file},
        {"settings", "--data-dir", file, "set", "Level", "2"},
        {"settings", "--data-dir", file, "delete", "Level"}};
    for (const auto& command : commands) {
        const auto result = finwhirl(command);
        // The argument count tells the cases apart in a failure message: 3 is the listing, 6 the
        // set and 5 the delete.
        EXPECT_EQ(result.status, 1) << command.size();
        EXPECT_NE(result.err.find(file + " is not a folder"), std::string::npos) << result.err;
    }
    EXPECT_EQ(app_test::readFile(file), "not a folder");

    const auto mistyped = data.path() / "mistyped";
    EXPECT_EQ(finwhirl({"settings", "--data-dir", mistyped.string()}).status, 0);
    // Deleting from a folder that does not exist succeeds as well, since there is nothing to
    // remove, and must not create it either.
    EXPECT_EQ(finwhirl({"settings", "--data-dir", mistyped.string(), "delete", "Level"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(mistyped));
}

TEST(SettingsCommand, ADamagedStoreFailsWithItsName) {
    const TempFolder data;
    const auto file =
        data.write(fw::SettingsStore::kFileName, "this is no database, just text that is long enough");
    const auto result = finwhirl({"settings", "--data-dir", data.path().string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(file.string()), std::string::npos) << result.err;
}

TEST(SettingsCommand, SetAndDeleteChangeOneKey) {
    const TempFolder data;
    const std::string dir = data.path().string();
    // The folder option is accepted after the subcommand here and before it in the next call. The
    // -9 there must be taken as a value, not as an option.
    EXPECT_EQ(finwhirl({"settings", "set", "TotalScore", "1199", "--data-dir", dir}).status, 0);
    EXPECT_EQ(finwhirl({"settings", "--data-dir", dir, "set", "Level", "-9"}).status, 0);
    const auto listed = finwhirl({"settings", "--data-dir", dir});
    // Level was saved last but is printed first: the order goes by key, not by time of saving.
    // Comparing the whole output also rules out extra lines.
    EXPECT_EQ(listed.out, "Level = -9\nTotalScore = 1199\n");

    const auto deleted = finwhirl({"settings", "delete", "Level", "--data-dir", dir});
    EXPECT_EQ(deleted.status, 0);
    EXPECT_EQ(finwhirl({"settings", "--data-dir", dir}).out, "TotalScore = 1199\n");
    EXPECT_NE(finwhirl({"settings", "delete", "Level", "--data-dir", dir}).out.find("Nothing stored under"),
              std::string::npos);

    // Covers no digits, trailing letters, too large a number and no text. 4294967296 is 2 to the
    // power 32, which would become 0 if it were cut to 32 bits instead of refused.
    for (const char* bad : {"lots", "12x", "4294967296", ""}) {
        const auto refused = finwhirl({"settings", "set", "TotalScore", bad, "--data-dir", dir});
        EXPECT_EQ(refused.status, 1) << bad;
        EXPECT_NE(refused.err.find("is not a 32-bit whole number"), std::string::npos) << refused.err;
    }
    // The earlier value is still there, so a refused set writes nothing.
    EXPECT_EQ(finwhirl({"settings", "--data-dir", dir}).out, "TotalScore = 1199\n");
}

TEST(SettingsCommand, AForeignOrEmptyFileIsReportedAndLeftAsItWasByListingAndByRun) {
    for (const bool empty : {true, false}) {
        const TempFolder data;
        std::filesystem::path file = data.path() / fw::SettingsStore::kFileName;
        if (empty) {
            // SQLite itself accepts a file of zero bytes as a new, empty database, so this case
            // has to be recognised separately.
            file = data.write(fw::SettingsStore::kFileName, "");
        } else {
            // Another program's database: a table of its own and no settings table.
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_exec(db, "CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('ann');", nullptr,
                         nullptr, nullptr);
            // Closed before the bytes are read below, so the copy to compare with is complete.
            sqlite3_close(db);
        }
        const std::string before = app_test::readFile(file);
        const auto listed = finwhirl({"settings", "--data-dir", data.path().string()});
        EXPECT_EQ(listed.status, 1);
        EXPECT_NE(listed.err.find(file.string()), std::string::npos) << listed.err;
        const auto run = finwhirl({"run", "--data-dir", data.path().string(), "--seconds", "0.1"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(empty ? "is empty (0 bytes)" : "has no settings table"), std::string::npos)
            << run.err;
        // Checked after both commands, so a write by either would show. EXPECT_TRUE keeps the
        // binary content out of the failure message.
        EXPECT_TRUE(app_test::readFile(file) == before);
    }
}

}  // namespace
