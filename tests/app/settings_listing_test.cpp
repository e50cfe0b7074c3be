#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/settings/settings_store.h"

namespace {

using app_test::finwhirl;
using app_test::TempFolder;

TEST(SettingsCommand, PrintsEveryStoredKeyWithItsValue) {
    const TempFolder data;
    {
        const auto store = fw::SettingsStore::open(data.path() / fw::SettingsStore::kFileName);
        store->setInt("TotalScore", 1000);
        store->setInt("SavedQuest", 1);
        store->setInt("Level", -1);
    }
    const auto result = finwhirl({"settings", "--data-dir", data.path().string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("TotalScore = 1000\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("SavedQuest = 1\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Level = -1\n"), std::string::npos) << result.out;
}

TEST(SettingsCommand, AFolderWithoutAStoreIsReportedAndLeftEmpty) {
    const TempFolder data;
    const auto result = finwhirl({"settings", "--data-dir", data.path().string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("No settings stored yet"), std::string::npos) << result.out;
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

TEST(SettingsCommand, ADamagedStoreFailsWithItsName) {
    const TempFolder data;
    const auto file =
        data.write(fw::SettingsStore::kFileName, "this is no database, just text that is long enough");
    const auto result = finwhirl({"settings", "--data-dir", data.path().string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(file.string()), std::string::npos) << result.err;
}

}  // namespace
