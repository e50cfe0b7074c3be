#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app_fixture.h"
#include "terminal_progress.h"

namespace {

using app_test::outputOf;

TEST(TerminalProgress, RewritesOneLineAndWipesItOnlyOnATerminal) {
    std::ostringstream terminal;
    {
        TerminalProgress progress(terminal, true, "finwhirl balance", "races");
        progress.update(1, 4);
        progress.update(2, 4);
    }
    EXPECT_EQ(terminal.str(),
              "\rfinwhirl balance: 1 of 4 races\033[K\rfinwhirl balance: 2 of 4 races\033[K\r\033[K");

    std::ostringstream pipe;
    {
        TerminalProgress progress(pipe, false, "finwhirl balance", "races");
        progress.update(1, 4);
    }
    EXPECT_EQ(pipe.str(), "");
}

// The program itself: the count shows when its error stream is a terminal (here one made by `script`)
// and not when it is a pipe, and the table is the same either way.
TEST(TerminalProgress, TheBalanceSweepCountsItsRacesOnATerminalOnly) {
    const std::string balance = std::string("'") + FINWHIRL_PROGRAM + "' balance --levels 1 --intervals 0.3";
    const std::string onTerminal = outputOf("script -qec \"" + balance + "\" /dev/null");
    const std::string piped = outputOf(balance + " 2>&1");
    EXPECT_NE(onTerminal.find("\rfinwhirl balance: 5 of 5 races"), std::string::npos) << onTerminal;
    EXPECT_EQ(piped.find("races"), std::string::npos) << piped;
    EXPECT_NE(piped.find("slowest win s"), std::string::npos) << piped;
}

// A whole-library validate counts the levels it plays, on a terminal only; the report is the same.
TEST(TerminalProgress, AWholeLibraryValidateCountsItsLevelsPlayedOnATerminalOnly) {
    const std::string validate = std::string("'") + FINWHIRL_PROGRAM + "' validate --play";
    const std::string onTerminal = outputOf("script -qec \"" + validate + "\" /dev/null");
    const std::string piped = outputOf(validate + " 2>&1");
    // The levels in all, from the summary: "13 levels played in 18.3 s, 0 not finished".
    const std::size_t summary = piped.find(" levels played in ");
    ASSERT_NE(summary, std::string::npos) << piped;
    const std::size_t line = piped.rfind('\n', summary) + 1;
    const std::string total = piped.substr(line, summary - line);
    EXPECT_NE(onTerminal.find("\rfinwhirl validate: 1 of " + total + " levels played\033[K"), std::string::npos)
        << onTerminal;
    EXPECT_NE(onTerminal.find("\rfinwhirl validate: " + total + " of " + total + " levels played\033[K\r\033[K"),
              std::string::npos)
        << onTerminal;
    EXPECT_NE(onTerminal.find(total + " levels played in "), std::string::npos) << onTerminal;
    EXPECT_EQ(piped.find('\r'), std::string::npos) << piped;
}

}  // namespace
