/*
 * Plays short scripts through the whole program and reads back from its trace which buttons were
 * pressed and which scenes were loaded. Comparing the complete lists, not searching them, also
 * catches a press that went through to a button underneath.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_fixture.h"

// Taps and swipes of the runner's scripts on the bundled content reach only the button a player
// would press.
namespace {

using app_test::finwhirl;
using app_test::readTrace;
using app_test::TempFolder;

struct PlayedInput {
    std::vector<std::string> buttons;  // pressed, in order
    std::vector<std::string> scenes;   // loaded, in order
};

// Every call uses a new data folder, so each play is a first launch and no answer or win carries
// over from another. The extra arguments in start go last and may be empty.
PlayedInput play(const std::vector<std::string>& start, const std::string& script) {
    TempFolder folder;
    std::vector<std::string> arguments = {"run",        "--quiet",
                                          "--data-dir", folder.path().string(),
                                          "--script",   folder.write("script.txt", script).string(),
                                          "--trace",    (folder.path() / "trace.jsonl").string()};
    arguments.insert(arguments.end(), start.begin(), start.end());
    const auto result = finwhirl(arguments);
    // A failed run is noted without stopping, since gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_EQ(result.status, 0) << result.err;
    PlayedInput played;
    for (const auto& line : readTrace(folder.path() / "trace.jsonl")) {
        if (line["kind"] == "button") played.buttons.push_back(line["object"]);
        if (line["kind"] == "scene_loaded") played.scenes.push_back(line["scene"]);
    }
    return played;
}

TEST(PointerInput, OneTapAtFirstLaunchAnswersOnlyTheConsentPopUpOverThePrivacyPolicy) {
    // The consent pop-up's Yes lies over the privacy policy's Accept.
    const PlayedInput played = play({}, "wait 1\ntap 500 200\nwait 1\n");
    EXPECT_EQ(played.buttons, std::vector<std::string>{"ConsentCanvas/ConsentPopUp/Yes"});
    // The same point is tapped twice. By the second tap the consent pop-up has been answered, so
    // the tap reaches Accept; the pause keeps the two taps apart.
    const PlayedInput next = play({}, "wait 1\ntap 500 200\nwait 0.5\ntap 500 200\nwait 1\n");
    EXPECT_EQ(next.buttons, (std::vector<std::string>{"ConsentCanvas/ConsentPopUp/Yes",
                                                      "PrivacyCanvas/PrivacyPanel/Accept"}));
}

TEST(PointerInput, ASwipeStartingOnTheSuccessPopUpsAgainKeepsTheWinATapRestarts) {
    // Calling the manager's operation brings up the success pop-up without driving the level. The
    // press on Go is traced as a button too, so it opens both expected lists.
    const std::string success =
        "wait until shown Popups/StartPanel\n"
        "wait 1.5\n"
        "press Popups/StartPanel/Go\n"
        "call GameManager InteractionGameManager ShowSuccessPopUp\n"
        "wait until shown Popups/SuccessPanel\n"
        "wait 0.5\n";
    // The swipe begins at the point tapped below but ends 295 further along y. Restart must stay
    // unpressed, so MainScene is loaded only once.
    const PlayedInput swiped = play({"--scene", "MainScene"}, success + "swipe 620 205 620 500\nwait 2\n");
    EXPECT_EQ(swiped.buttons, std::vector<std::string>{"Popups/StartPanel/Go"});
    EXPECT_EQ(swiped.scenes, std::vector<std::string>{"MainScene"});
    const PlayedInput tapped = play({"--scene", "MainScene"}, success + "tap 620 205\nwait 2\n");
    EXPECT_EQ(tapped.buttons,
              (std::vector<std::string>{"Popups/StartPanel/Go", "Popups/SuccessPanel/Restart"}));
    // The second MainScene is the reload that Restart causes, which shows that the point really
    // lies on that button and gives the swipe check its meaning.
    EXPECT_EQ(tapped.scenes, (std::vector<std::string>{"MainScene", "MainScene"}));
}

}  // namespace
