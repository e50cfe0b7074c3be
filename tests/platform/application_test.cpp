/*
 * Checks which links Application::OpenURL accepts, and that an accepted one reaches the external
 * opener unaltered. The first two tests read only the recorded links and the log. The last turns
 * launchExternalOpener on, with FakeOpener already in place to catch the launch.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/world/world.h"
#include "temp_folder.h"

using namespace fw;

namespace {

// Puts a stand-in xdg-open first on PATH that writes each argument it gets on a line of its own.
class FakeOpener {
public:
    FakeOpener() : folder_("fake-opener") {
        const std::filesystem::path script = folder_.path() / "xdg-open";
        // The script writes to a temporary name and renames it when done, so once the record
        // exists it is complete.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                              << record().string() << ".tmp\"\nmv \"" << record().string() << ".tmp\" \""
                              << record().string() << "\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        std::filesystem::remove(record());
        oldPath_ = std::getenv("PATH");
        // The old PATH is kept behind the folder because the script still has to find mv.
        setenv("PATH", (folder_.path().string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", oldPath_.c_str(), 1); }

    std::filesystem::path record() const { return folder_.path() / "arguments.txt"; }

    // The opener runs on its own; give it a moment to write what it got.
    std::string arguments() const {
        // Waits at most 200 times 10 ms, or 2 s; if nothing was written by then, the result is an
        // empty string.
        for (int i = 0; i < 200 && !std::filesystem::exists(record()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    TempFolder folder_;
    std::string oldPath_;
};

}  // namespace

TEST(Application, OpenUrlRecordsAndOpensNothingByDefault) {
    World world;
    world.application().OpenURL("market://details?id=com.quillmoth.finwhirl");
    EXPECT_EQ(world.application().openedUrls(),
              std::vector<std::string>{"market://details?id=com.quillmoth.finwhirl"});
}

TEST(Application, OnlyWebAndStoreLinksOpen) {
    World world;
    const std::vector<std::string> opened = {"https://quillmoth.example/privacy", "HTTP://quillmoth.example",
                                             "market://details?id=x"};
    for (const std::string& url : opened) world.application().OpenURL(url);
    // The empty link and the bare "https" have no scheme followed by a separator, so they are
    // refused like the others.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "JavaScript:alert(1)",
                            "/usr/bin/xterm", "ssh://host", "", "https"})
        world.application().OpenURL(url);
    EXPECT_EQ(world.application().openedUrls(), opened);
    std::size_t refusals = 0;
    for (const LogEntry& entry : world.log().entries())
        if (entry.message.starts_with("Refused to open \"")) ++refusals;
    EXPECT_EQ(refusals, 7u);
}

TEST(Application, TheOpenerGetsTheLinkAsOneArgumentNoShellInBetween) {
    FakeOpener opener;
    World world;
    world.application().launchExternalOpener = true;
    // A shell would split this at the spaces and the semicolon and run the parts in $( ) and
    // backticks. Arriving as a single line proves that it was passed as one argument.
    const std::string hostile = "market://search?q=pub: Quillmoth; touch pwned $(id) `id`";
    world.application().OpenURL(hostile);
    EXPECT_EQ(opener.arguments(), hostile + "\n");
}
