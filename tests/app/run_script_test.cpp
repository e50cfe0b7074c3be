/*
 * Checks how the text of a run script turns into a list of commands, or into a list of errors when
 * lines are wrong. Scripts are parsed against the game's own registered types, so component types,
 * operations and fields are checked while parsing, with no world or session running. Tests of good
 * input compare the fields a command fills, one-line scripts going through a helper that unwraps
 * the single command. Tests of bad input compare the messages and the line numbers they carry.
 */
#include <gtest/gtest.h>

#include "game_types.h"
#include "run_script.h"

namespace {

using Action = ScriptCommand::Action;
using Condition = ScriptCommand::Condition;

RunScript parse(std::string_view text) {
    return RunScript::parse(text, gameTypes());
}

// Unwraps a one-line script. The checks are EXPECT because gtest's ASSERT macros cannot be used in
// a function that returns a value; after a failure an empty script yields a default command, so
// front() is never called on an empty list. The command is returned by value because callers pass
// a temporary script.
ScriptCommand only(const RunScript& script) {
    EXPECT_TRUE(script.ok()) << (script.errors().empty() ? "" : script.errors().front());
    EXPECT_EQ(script.commands().size(), 1u);
    return script.commands().empty() ? ScriptCommand{} : script.commands().front();
}

TEST(RunScript, ReadsEveryActionWithItsTime) {
    const RunScript script = parse(
        "# the start of a level\n"
        "\n"
        "at 3.5 press Canvas/StartPanel/OK\n"
        "at 4 call GameManager InteractionGameManager startok\n"
        "at 5 key W\n"
        "at 6 swipe 100 300 100 100\n"
        "tap 20 30\n"
        "hold Escape\n"
        "release back\n"
        "wait 2.25\n"
        "at 7 wait until scene MainScene\n");
    ASSERT_TRUE(script.ok()) << script.errors().front();
    const auto& commands = script.commands();
    // Eleven lines give nine commands: the comment and the blank line produce none. ASSERT stops
    // the test here, since the indexing below would run past a shorter list.
    ASSERT_EQ(commands.size(), 9u);

    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[0].action, Action::Press);
    EXPECT_DOUBLE_EQ(commands[0].at, 3.5);
    EXPECT_EQ(commands[0].path, "Canvas/StartPanel/OK");

    EXPECT_EQ(commands[1].action, Action::Call);
    EXPECT_EQ(commands[1].path, "GameManager");
    EXPECT_EQ(commands[1].type, "InteractionGameManager");
    EXPECT_EQ(commands[1].operation, "startok");
    EXPECT_TRUE(commands[1].arguments.empty());

    EXPECT_EQ(commands[2].action, Action::Key);
    EXPECT_EQ(commands[2].key, fw::KeyCode::W);

    EXPECT_EQ(commands[3].action, Action::Swipe);
    ASSERT_EQ(commands[3].points.size(), 2u);
    EXPECT_EQ(commands[3].points[0], glm::vec2(100, 300));
    EXPECT_EQ(commands[3].points[1], glm::vec2(100, 100));

    EXPECT_EQ(commands[4].action, Action::Tap);
    // A line without "at" carries a negative time as its mark. It cannot be mistaken for a written
    // time, because "at -1" is refused as an error.
    EXPECT_LT(commands[4].at, 0.0);  // right after the line before
    EXPECT_EQ(commands[4].points[0], glm::vec2(20, 30));

    EXPECT_EQ(commands[5].action, Action::Hold);
    // "hold Escape" and "release back" must give the same key: "back" is another name for Escape,
    // so either word can end a hold begun with the other.
    EXPECT_EQ(commands[5].key, fw::KeyCode::Escape);
    EXPECT_EQ(commands[6].action, Action::Release);
    EXPECT_EQ(commands[6].key, fw::KeyCode::Escape);
    EXPECT_EQ(commands[7].action, Action::Wait);
    EXPECT_DOUBLE_EQ(commands[7].seconds, 2.25);
    EXPECT_EQ(commands[8].action, Action::WaitUntil);
    // A wait may have a start time too: "at 7" is kept beside the condition.
    EXPECT_DOUBLE_EQ(commands[8].at, 7.0);
}

TEST(RunScript, CallArgumentsAreJsonValues) {
    const ScriptCommand number = only(parse("call GameManager InteractionGameManager ShowStartPopUp 2.5"));
    ASSERT_EQ(number.arguments.size(), 1u);
    EXPECT_EQ(number.arguments[0], 2.5);

    // The two spaces before "finish" must survive, so a quoted argument cannot be split at blanks
    // and joined again.
    const ScriptCommand text =
        only(parse(R"(call GameManager InteractionGameManager setInstructions "Swim to the  finish")"));
    ASSERT_EQ(text.arguments.size(), 1u);
    EXPECT_EQ(text.arguments[0], "Swim to the  finish");

    // Quotes let a path contain a space when more words follow it; they are not part of the stored
    // path.
    const ScriptCommand quotedPath = only(parse(R"(call "Level Select/Manager" CLManager setLevel 3)"));
    EXPECT_EQ(quotedPath.path, "Level Select/Manager");
    EXPECT_EQ(quotedPath.arguments[0], 3);
}

TEST(RunScript, ReadsEveryWaitCondition) {
    struct Case {
        const char* line;
        Condition condition;
        const char* path;
        const char* expected;
    };
    // An unquoted path that ends the line may contain spaces, as "Canvas/Start Panel" does. With
    // text, the first word is the path and the rest is expected: "Canvas/Race/Count Start" splits
    // into "Canvas/Race/Count" and "Start". Log text runs to the end of the line, and quotes
    // preserve its leading space. "AD up" shows that the case of "ad" does not matter.
    const Case cases[] = {
        {"wait until shown Canvas/SuccessPanel", Condition::Shown, "Canvas/SuccessPanel", ""},
        {"wait until hidden Canvas/Start Panel", Condition::Hidden, "Canvas/Start Panel", ""},
        {"wait until scene CrazyLevelScene", Condition::Scene, "", "CrazyLevelScene"},
        {"wait until text Canvas/Race/Count Start", Condition::Text, "Canvas/Race/Count", "Start"},
        {R"(wait until log " Level Loaded.")", Condition::Log, "", " Level Loaded."},
        {"wait until log up swipe", Condition::Log, "", "up swipe"},
        {"wait until ad closed", Condition::AdClosed, "", ""},
        {"wait until AD up", Condition::AdUp, "", ""},
    };
    for (const Case& c : cases) {
        // Names the row in any failure, including those raised inside the shared helper.
        SCOPED_TRACE(c.line);
        const ScriptCommand command = only(parse(c.line));
        EXPECT_EQ(command.action, Action::WaitUntil);
        EXPECT_EQ(command.condition, c.condition);
        EXPECT_EQ(command.path, c.path);
        EXPECT_EQ(command.expected, c.expected);
    }
    // The setting's name is stored in expected, not in path, and its number in settingValue.
    const ScriptCommand setting = only(parse("wait until setting TotalScore 1000"));
    EXPECT_EQ(setting.condition, Condition::Setting);
    EXPECT_EQ(setting.expected, "TotalScore");
    EXPECT_EQ(setting.settingValue, 1000);

    // Component conditions need both an object path and a component type, and the type must be
    // registered.
    const ScriptCommand enabled = only(parse("wait until disabled HUD SwipeManager"));
    EXPECT_EQ(enabled.condition, Condition::Disabled);
    EXPECT_EQ(enabled.path, "HUD");
    EXPECT_EQ(enabled.type, "SwipeManager");

    const ScriptCommand fill = only(parse("wait until fill HUD/SwimPanel/Stamina/Bar <= 0.25"));
    EXPECT_EQ(fill.condition, Condition::Fill);
    EXPECT_EQ(fill.path, "HUD/SwimPanel/Stamina/Bar");
    EXPECT_EQ(fill.comparison, ScriptCommand::Comparison::LessOrEqual);
    EXPECT_DOUBLE_EQ(fill.fillValue, 0.25);
}

// "expect" fills the same condition fields as "wait until"; the action alone tells a check made
// once from a wait.
TEST(RunScript, ExpectationsTakeTheWaitConditionsAndGetNamesAField) {
    const ScriptCommand shown = only(parse("at 2 expect shown Popups/SuccessPanel"));
    EXPECT_EQ(shown.action, Action::Expect);
    EXPECT_EQ(shown.condition, Condition::Shown);
    EXPECT_EQ(shown.path, "Popups/SuccessPanel");
    EXPECT_EQ(only(parse("expect enabled HUD Canvas")).condition, Condition::Enabled);
    EXPECT_EQ(only(parse("expect setting Level 2")).settingValue, 2);

    const ScriptCommand get = only(parse("get Beasts/Shark PlayerWayPointManager speed"));
    EXPECT_EQ(get.action, Action::Get);
    EXPECT_EQ(get.path, "Beasts/Shark");
    EXPECT_EQ(get.type, "PlayerWayPointManager");
    EXPECT_EQ(get.field, "speed");
}

TEST(RunScript, EveryBadLineIsReportedWithItsNumberAndWhatIsWrong) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each error is a fragment of the full message, so a row states just what matters. "expect
    // log" is refused although "wait until log" is accepted.
    const Case cases[] = {
        {"jump 3", "unknown action \"jump\""},
        {"at soon press Canvas/OK", "the time after \"at\" must be a number, not \"soon\""},
        {"at -1 press Canvas/OK", "must not be negative"},
        {"at 3", "missing an action after \"at\""},
        {"press", "missing the button's object path"},
        {"tap 10", "missing the point y"},
        {"swipe 1 2 3 four", "the end y must be a number, not \"four\""},
        {"key F13", "unknown key \"F13\""},
        {"key W now", "unexpected \"now\" at the end of the line"},
        {"wait", "missing the seconds to wait"},
        {"wait until sunrise", "unknown condition \"sunrise\""},
        {"wait until setting TotalScore lots", "the setting value must be a number"},
        {"call GameManager NoSuchType startok", "no component type \"NoSuchType\""},
        {"call GameManager InteractionGameManager fly", "InteractionGameManager has no operation \"fly\""},
        {"call GameManager InteractionGameManager startok 1",
         "InteractionGameManager.startok takes 0 argument(s), 1 given"},
        {"call GameManager CLManager setLevel three", "argument 1 is not a JSON value: three"},
        {"get Beasts/Shark PlayerWayPointManager sped", "PlayerWayPointManager has no field \"sped\""},
        {"get Beasts/Shark Sharkiness speed", "no component type \"Sharkiness\""},
        {"get Beasts/Shark PlayerStatus stamina now", "unexpected \"now\""},
        {"wait until enabled HUD Swiper", "no component type \"Swiper\""},
        {"wait until fill HUD/Bar about 0.5", "unknown comparison \"about\""},
        {"wait until fill HUD/Bar > half", "the fill amount must be a number"},
        {"expect log up swipe", "unknown condition \"log\""},
        {"expect", "missing the condition"},
        {"wait until ad gone", "expected \"ad up\" or \"ad closed\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RunScript script = parse(std::string("# first line\n") + c.line + "\n");
        // One mistake must give exactly one error, with no follow-on messages from the same line.
        ASSERT_EQ(script.errors().size(), 1u);
        // rfind with position 0 matches at the very start or not at all, making this a "starts
        // with" check.
        EXPECT_EQ(script.errors()[0].rfind("line 2: ", 0), 0u) << script.errors()[0];
        EXPECT_NE(script.errors()[0].find(c.error), std::string::npos) << script.errors()[0];
    }
}

TEST(RunScript, ReportsAllBadLinesAtOnceAndKeepsTimesInOrder) {
    const RunScript script = parse(
        "at 5 key W\n"
        "at 3 key Q\n"
        "wait 1\n"
        "at 4 key M\n"
        "fly away\n");
    ASSERT_EQ(script.errors().size(), 3u);
    EXPECT_EQ(script.errors()[0], "line 2: at 3 is earlier than the time of line 1 (5)");
    EXPECT_EQ(script.errors()[1], "line 4: at 4 is earlier than the time of line 1 (5)");
    EXPECT_EQ(script.errors()[2].rfind("line 5: unknown action \"fly\"", 0), 0u);
}

}  // namespace
