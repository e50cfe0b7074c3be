/*
 * Reads a run script, one command per line, into a list of commands and a list of error messages.
 * parse() splits the text, and readLine() takes the optional "at" time and hands the action to
 * readAction(), which lets a LineReader consume the rest piece by piece. Component types,
 * operations and fields are checked against the type registry while reading, so a misspelt name is
 * reported before anything runs. A mistake is thrown as a LineError and caught in parse(), which
 * goes on with the next line.
 */
#include "run_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "number_text.h"
#include "platform/reflect/type_registry.h"

namespace {

using Action = ScriptCommand::Action;
using Condition = ScriptCommand::Condition;

// What is wrong with the line being read; caught per line, so a script reports every bad line at once.
class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// std::tolower is undefined for negative values, so the characters go in as unsigned char.
std::string lowered(std::string_view word) {
    std::string out(word);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Stripping "\r" as well lets scripts with Windows line ends read the same. Text made of blanks
// alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Reads the words, numbers and JSON values of one line from left to right.
class LineReader {
public:
    // rest_ is kept trimmed from here on, so it is either empty or starts with the next word or
    // value.
    explicit LineReader(std::string_view line) : rest_(trimmed(line)) {}

    bool atEnd() const { return rest_.empty(); }

    // The next word in lower case, left unread.
    std::string peek() const { return atEnd() ? std::string() : lowered(LineReader(*this).word("")); }

    // A word ends at a space or tab unless it starts with a double quote, so a path with spaces
    // can be one word: "Canvas/Start Button". Quoted words come back without their quotes and with
    // escapes resolved.
    std::string word(std::string_view what) {
        if (atEnd()) throw LineError("missing " + std::string(what));
        if (rest_.front() == '"') return quoted(what);
        const auto end = rest_.find_first_of(" \t");
        std::string found(rest_.substr(0, end));
        // On the last word find_first_of gives npos, and substr throws for a start past the end,
        // so the remaining length is used instead.
        advance(end == std::string_view::npos ? rest_.size() : end);
        return found;
    }

    double number(std::string_view what) {
        const std::string text = word(what);
        const std::optional<double> value = finiteNumber(text);
        if (!value) throw LineError(std::string(what) + " must be a number, not \"" + text + "\"");
        return *value;
    }

    // Zero is allowed.
    double seconds(std::string_view what) {
        const double value = number(what);
        if (value < 0.0) throw LineError(std::string(what) + " must not be negative");
        return value;
    }

    int integer(std::string_view what) {
        const double value = number(what);
        // The range is checked before the cast, as converting a double that does not fit an int is
        // undefined. "2.0" and "1e3" pass, "2.5" does not.
        if (value != std::floor(value) || std::abs(value) > 2147483647.0)
            throw LineError(std::string(what) + " must be a whole number");
        return static_cast<int>(value);
    }

    // The rest of the line as free text; a leading double quote makes it one JSON string, so the text
    // may start or end with spaces.
    std::string text(std::string_view what) {
        if (atEnd()) throw LineError("missing " + std::string(what));
        if (rest_.front() == '"') {
            std::string value = quoted(what);
            // A quoted text has to be the whole rest of the line: after "A" a further word is an
            // error rather than part of the text.
            expectEnd();
            return value;
        }
        // Without a leading quote the rest is taken as written, inner spaces and quotes included.
        std::string value(rest_);
        rest_ = {};
        return value;
    }

    // The line must not be at its end, since jsonExtent() looks at the first character. The
    // position, counted from 1, serves the error message only.
    nlohmann::json jsonValue(int position) {
        const std::size_t length = jsonExtent();
        const std::string_view token = rest_.substr(0, length);
        // The token stays valid after this: advancing moves the view rest_ and leaves the
        // characters where they are.
        advance(length);
        try {
            // Bare numbers, true, false and null parse as they stand; a bare word such as hello
            // does not, hence the hint about quotes.
            return nlohmann::json::parse(token);
        } catch (const nlohmann::json::exception&) {
            throw LineError("argument " + std::to_string(position) +
                            " is not a JSON value: " + std::string(token) + " (write text in double quotes)");
        }
    }

    void expectEnd() const {
        if (!atEnd()) throw LineError("unexpected \"" + std::string(rest_) + "\" at the end of the line");
    }

private:
    // Trimming again after each step keeps the rule that rest_ never starts with a blank.
    void advance(std::size_t count) { rest_ = trimmed(rest_.substr(count)); }

    std::string quoted(std::string_view what) {
        // Without a closing quote the extent is the whole rest, which the JSON parser then
        // refuses, so both kinds of mistake end in the same message.
        const std::size_t length = stringExtent(0);
        try {
            std::string value = nlohmann::json::parse(rest_.substr(0, length)).get<std::string>();
            advance(length);
            return value;
        } catch (const nlohmann::json::exception&) {
            throw LineError(std::string(what) + " has an unterminated or malformed quoted text");
        }
    }

    // Length of the string starting at offset (which holds the opening quote), quotes included.
    std::size_t stringExtent(std::size_t offset) const {
        for (std::size_t i = offset + 1; i < rest_.size(); ++i) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string: "a\"b" is measured as 6 characters.
            if (rest_[i] == '\\') {
                ++i;
            } else if (rest_[i] == '"') {
                return i + 1 - offset;
            }
        }
        return rest_.size() - offset;
    }

    // Length of the JSON value at the front: a string, a bracketed array or object, or a bare word.
    std::size_t jsonExtent() const {
        if (rest_.front() == '"') return stringExtent(0);
        // Numbers, true, false and null hold no blanks, so they end at the next one.
        if (rest_.front() != '[' && rest_.front() != '{') {
            const auto end = rest_.find_first_of(" \t");
            return end == std::string_view::npos ? rest_.size() : end;
        }
        // Both kinds of bracket share one depth; a mismatched pair is left for the JSON parser to
        // refuse. In [1, "]"] 2 the quoted bracket is jumped over and the extent is 8.
        int depth = 0;
        for (std::size_t i = 0; i < rest_.size(); ++i) {
            const char c = rest_[i];
            if (c == '"') {
                // Lands on the closing quote, and the loop's own step then moves past it.
                i += stringExtent(i) - 1;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if ((c == ']' || c == '}') && --depth == 0) {
                return i + 1;
            }
        }
        // The brackets never closed: the whole rest goes to the parser, which reports it as no
        // JSON value.
        return rest_.size();
    }

    // A view into the script's text, which has to outlive the reader.
    std::string_view rest_;
};

// Every key a script can name, as the help lists them; case does not matter.
constexpr std::pair<std::string_view, fw::KeyCode> kKeyNames[] = {
    {"Escape", fw::KeyCode::Escape},        {"Back", fw::KeyCode::Escape},
    {"Q", fw::KeyCode::Q},                  {"W", fw::KeyCode::W},
    {"M", fw::KeyCode::M},                  {"A", fw::KeyCode::A},
    {"S", fw::KeyCode::S},                  {"D", fw::KeyCode::D},
    {"Space", fw::KeyCode::Space},          {"Return", fw::KeyCode::Return},
    {"Enter", fw::KeyCode::Return},         {"Left", fw::KeyCode::LeftArrow},
    {"Right", fw::KeyCode::RightArrow},     {"Up", fw::KeyCode::UpArrow},
    {"Down", fw::KeyCode::DownArrow},       {"LeftArrow", fw::KeyCode::LeftArrow},
    {"RightArrow", fw::KeyCode::RightArrow}, {"UpArrow", fw::KeyCode::UpArrow},
    {"DownArrow", fw::KeyCode::DownArrow},
};

// Both sides are lowered, so "escape" and "ESCAPE" find the same key.
std::optional<fw::KeyCode> keyNamed(std::string_view name) {
    const std::string wanted = lowered(name);
    for (const auto& [known, key] : kKeyNames)
        if (wanted == lowered(known)) return key;
    return std::nullopt;
}

// Two separate statements fix the order in which x and y are taken from the line.
glm::vec2 point(LineReader& reader, std::string_view what) {
    const auto x = static_cast<float>(reader.number(std::string(what) + " x"));
    const auto y = static_cast<float>(reader.number(std::string(what) + " y"));
    return {x, y};
}

// Never returns without a component type: an unknown name, or a type that is not a component, ends
// the line with an error.
const fw::TypeInfo& componentType(const std::string& name, const fw::TypeRegistry& types) {
    const fw::TypeInfo* info = types.find(name);
    if (!info || !info->isComponent()) throw LineError("no component type \"" + name + "\"");
    return *info;
}

// The arguments are read before the operation is looked up, because the lookup takes their number.
// Their types are not compared here, only how many there are.
void readCall(LineReader& reader, ScriptCommand& command, const fw::TypeRegistry& types) {
    command.path = reader.word("the object path");
    command.type = reader.word("the component type");
    command.operation = reader.word("the operation");
    while (!reader.atEnd())
        command.arguments.push_back(reader.jsonValue(static_cast<int>(command.arguments.size()) + 1));

    const fw::OperationInfo* op = componentType(command.type, types).operation(command.operation, command.arguments.size());
    if (!op) throw LineError(command.type + " has no operation \"" + command.operation + "\"");
    // A differing number of arguments gets its own message with both counts, rather than being
    // reported as an unknown operation.
    if (op->parameterTypes.size() != command.arguments.size()) {
        throw LineError(command.type + "." + command.operation + " takes " +
                        std::to_string(op->parameterTypes.size()) + " argument(s), " +
                        std::to_string(command.arguments.size()) + " given");
    }
}

void readGet(LineReader& reader, ScriptCommand& command, const fw::TypeRegistry& types) {
    command.path = reader.word("the object path");
    command.type = reader.word("the component type");
    command.field = reader.word("the field");
    // Leftover words are reported before the type and field are looked up.
    reader.expectEnd();
    if (!componentType(command.type, types).field(command.field))
        throw LineError(command.type + " has no field \"" + command.field + "\"");
}

// "=" and "==" mean the same.
ScriptCommand::Comparison comparison(const std::string& written) {
    static const std::pair<const char*, ScriptCommand::Comparison> names[] = {
        {"<", ScriptCommand::Comparison::Less},
        {"<=", ScriptCommand::Comparison::LessOrEqual},
        {"=", ScriptCommand::Comparison::Equal},
        {"==", ScriptCommand::Comparison::Equal},
        {">=", ScriptCommand::Comparison::GreaterOrEqual},
        {">", ScriptCommand::Comparison::Greater},
    };
    for (const auto& [name, value] : names)
        if (written == name) return value;
    throw LineError("unknown comparison \"" + written + "\" (expected <, <=, =, >= or >)");
}

void readKey(LineReader& reader, ScriptCommand& command) {
    const std::string name = reader.word("the key");
    const auto key = keyNamed(name);
    if (!key) {
        throw LineError("unknown key \"" + name +
                        "\" (known: Escape or Back, Q, W, M, A, S, D, Space, Return, Left, Right, Up, Down)");
    }
    command.key = *key;
    reader.expectEnd();
}

// The condition of a "wait until" or an "expect" line, after its first word.
void readCondition(LineReader& reader, ScriptCommand& command, const fw::TypeRegistry& types) {
    // Keywords are matched in lower case, while paths, types and names keep the case they were
    // written in.
    const std::string kind = lowered(reader.word("the condition"));
    if (kind == "shown" || kind == "hidden") {
        command.condition = kind == "shown" ? Condition::Shown : Condition::Hidden;
        // The path is the last thing on the line, so it may hold spaces without quotes.
        command.path = reader.text("the object path");
    } else if (kind == "scene") {
        command.condition = Condition::Scene;
        command.expected = reader.text("the scene name");
    } else if (kind == "setting") {
        command.condition = Condition::Setting;
        command.expected = reader.word("the setting key");
        command.settingValue = reader.integer("the setting value");
        reader.expectEnd();
    } else if (kind == "text") {
        command.condition = Condition::Text;
        // More text follows this path, so here a path with spaces needs quotes.
        command.path = reader.word("the label's object path");
        command.expected = reader.text("the text");
    } else if (kind == "log" && command.action == Action::WaitUntil) {
        // A log line can be waited for but not expected. The test reads command.action, so callers
        // have to set it before calling this function; after "expect" the word "log" falls through
        // to the unknown condition error.
        command.condition = Condition::Log;
        command.expected = reader.text("the log line");
    } else if (kind == "enabled" || kind == "disabled") {
        command.condition = kind == "enabled" ? Condition::Enabled : Condition::Disabled;
        command.path = reader.word("the object path");
        command.type = reader.word("the component type");
        reader.expectEnd();
        // Called for its check alone: it throws when the type is unknown.
        componentType(command.type, types);
    } else if (kind == "fill") {
        command.condition = Condition::Fill;
        command.path = reader.word("the image's object path");
        command.comparison = comparison(reader.word("the comparison"));
        command.fillValue = reader.number("the fill amount");
        reader.expectEnd();
    } else if (kind == "ad") {
        const std::string state = lowered(reader.word("\"up\" or \"closed\""));
        if (state != "up" && state != "closed") throw LineError("expected \"ad up\" or \"ad closed\"");
        command.condition = state == "up" ? Condition::AdUp : Condition::AdClosed;
        reader.expectEnd();
    } else {
        throw LineError("unknown condition \"" + kind + "\" (expected shown, hidden, scene, setting, text, " +
                        (command.action == Action::WaitUntil ? "log, " : "") + "enabled, disabled, fill or ad)");
    }
}

// The action has to be in lower case already, as readLine() passes it.
void readAction(const std::string& action, LineReader& reader, ScriptCommand& command,
                const fw::TypeRegistry& types) {
    if (action == "press") {
        command.action = Action::Press;
        command.path = reader.text("the button's object path");
    } else if (action == "call") {
        command.action = Action::Call;
        readCall(reader, command, types);
    } else if (action == "get") {
        command.action = Action::Get;
        readGet(reader, command, types);
    } else if (action == "tap") {
        command.action = Action::Tap;
        command.points = {point(reader, "the point")};
        reader.expectEnd();
    } else if (action == "swipe") {
        command.action = Action::Swipe;
        // A braced list is evaluated from left to right, so the start is read before the end.
        command.points = {point(reader, "the start"), point(reader, "the end")};
        reader.expectEnd();
    } else if (action == "key" || action == "hold" || action == "release") {
        command.action = action == "key" ? Action::Key : action == "hold" ? Action::Hold : Action::Release;
        readKey(reader, command);
    } else if (action == "stick") {
        command.action = Action::Stick;
        command.points = {point(reader, "the push")};
        // Each axis is limited on its own: a push of 1 1 passes, 1.5 0 does not.
        if (std::abs(command.points[0].x) > 1.0f || std::abs(command.points[0].y) > 1.0f)
            throw LineError("the push must lie between -1 and 1");
        reader.expectEnd();
    } else if (action == "walk") {
        if (lowered(reader.word("\"to\"")) != "to") throw LineError("expected \"walk to PATH\"");
        command.action = Action::WalkTo;
        // This branch has to stand before the plain "wait" below, which would try to read "until"
        // as a number of seconds.
        command.path = reader.text("the object path to walk to");
    } else if (action == "wait" && reader.peek() == "until") {
        // Consumes the "until" that peek() left unread; the word is known to be there, so the
        // empty description never reaches a message.
        reader.word("");
        command.action = Action::WaitUntil;
        readCondition(reader, command, types);
    } else if (action == "expect") {
        command.action = Action::Expect;
        readCondition(reader, command, types);
    } else if (action == "wait") {
        command.action = Action::Wait;
        command.seconds = reader.seconds("the seconds to wait");
        reader.expectEnd();
    } else {
        throw LineError("unknown action \"" + action +
                        "\" (expected press, call, get, tap, swipe, key, hold, release, stick, walk, wait or "
                        "expect)");
    }
}

// Throws LineError on the first mistake in the line, so a bad line gives one message. The number
// is kept in the command, as is the trimmed line.
ScriptCommand readLine(std::string_view line, int number, const fw::TypeRegistry& types) {
    ScriptCommand command;
    command.line = number;
    command.source = std::string(trimmed(line));
    LineReader reader(line);
    std::string action = lowered(reader.word("an action"));
    // In "at 5 press Play" the time becomes 5 and "press" is read as the action. A second "at" is
    // not a prefix any more and fails as an unknown action.
    if (action == "at") {
        command.at = reader.seconds("the time after \"at\"");
        action = lowered(reader.word("an action after \"at\""));
    }
    readAction(action, reader, command, types);
    return command;
}

// A "#" marks a comment only at the start of a line; further on it belongs to the command.
bool skipped(std::string_view line) {
    const std::string_view text = trimmed(line);
    return text.empty() || text.front() == '#';
}

}  // namespace

// Other names of the same key are listed too, so both "Escape" and "Back" appear. The views point
// at string literals and stay valid for the whole program.
std::vector<std::string_view> RunScript::keyNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : kKeyNames) names.push_back(entry.first);
    return names;
}

// Good lines are kept even when others fail, so a caller has to look at the errors to know whether
// the commands are the complete script.
RunScript RunScript::parse(std::string_view text, const fw::TypeRegistry& types) {
    RunScript script;
    double latestAt = 0.0;
    int latestAtLine = 0;
    int number = 0;
    std::size_t start = 0;
    // With "<=" a text ending in a newline yields one last empty line, which is skipped. At the
    // last line end is text.size(), so start passes it and the loop stops.
    while (start <= text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so messages carry the line numbers
        // an editor shows.
        ++number;
        if (skipped(line)) continue;
        try {
            ScriptCommand command = readLine(line, number, types);
            // Equal times are allowed, and lines without an "at" time are not compared. A refused
            // line leaves latestAt alone: after "at 5" and a refused "at 3", "at 4" is still
            // measured against 5.
            if (command.at >= 0.0 && command.at < latestAt) {
                throw LineError(fmt::format("at {:g} is earlier than the time of line {} ({:g})", command.at,
                                            latestAtLine, latestAt));
            }
            if (command.at >= 0.0) {
                latestAt = command.at;
                latestAtLine = number;
            }
            script.commands_.push_back(std::move(command));
        } catch (const LineError& error) {
            script.errors_.push_back("line " + std::to_string(number) + ": " + error.what());
        }
    }
    return script;
}
