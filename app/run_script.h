#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script_command.h"

namespace fw {
class TypeRegistry;
}

// A run script: what to press, tap, swipe, key in or call, and when. One command per line:
//
//     # comments and blank lines are skipped
//     at 3.5 press Canvas/StartPanel/OK
//     at 4 call GameManager InteractionGameManager startok
//     at 5 key W
//     at 6 swipe 100 300 100 100
//     wait until shown Canvas/SuccessPanel
//     wait 2
//
// Parsing checks every line (and every call against the known component types) before anything runs;
// each bad line gives one error naming its line number.
class RunScript {
public:
    static RunScript parse(std::string_view text, const fw::TypeRegistry& types);
    // The names a key line takes, in the order the help lists them.
    static std::vector<std::string_view> keyNames();

    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
    std::vector<std::string> errors_;
};
