#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bundled_content.h"
#include "game_types.h"
#include "platform/content/content_library.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(__FILE__).parent_path() / "broken";

std::string expectedFaults(const fs::path& faultFile) {
    std::ifstream in(faultFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The faults as validate prints them, with file names relative to the corpus.
std::string faultsOf(const fs::path& item) {
    const std::vector<fw::ContentFault> faults =
        fs::is_directory(item)
            ? fw::ContentLibrary::validate(item, gameTypes())
            : fw::ContentLibrary::validateSceneFile(BundledContent::folder(), gameTypes(), item);
    const std::string prefix = kCorpus.generic_string() + "/";
    std::string text;
    for (fw::ContentFault fault : faults) {
        if (fault.file.starts_with(prefix)) fault.file.erase(0, prefix.size());
        text += fault.text() + "\n";
    }
    return text;
}

}  // namespace

TEST(BrokenContent, EveryCaseGivesExactlyItsFaults) {
    int cases = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kCorpus)) {
        const fs::path item = entry.path();
        if (item.extension() == ".fault" || item.extension() == ".md") continue;
        const fs::path faultFile = fs::path(item).replace_extension(".fault");
        ASSERT_TRUE(fs::exists(faultFile)) << item << " has no .fault file";
        EXPECT_EQ(faultsOf(item), expectedFaults(faultFile)) << item.filename();
        ++cases;
    }
    EXPECT_GT(cases, 0) << "no cases in " << kCorpus;
}
