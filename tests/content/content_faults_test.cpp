/*
 * Spoils a good content folder in a chosen way and checks that exactly the right faults come back,
 * each naming the file, the JSON path, what was expected and what was found. Most checks go
 * through validate, which returns its faults as a list; others go through load, or a scene load
 * into a World, which throw a ContentError with its faults. Tests write into temporary folders of
 * their own, so they share only the static case table, its texts and the type registry. The
 * spoiling has to come after writeGoodContent, which would otherwise write the good version back
 * over it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "content_fixture.h"
#include "platform/content/content_library.h"
#include "platform/world/world.h"

using namespace content_test;
using fw::ContentFault;

namespace {

// One broken change to the good folder and the one fault it must yield.
struct BrokenCase {
    // Label for the failure message only; it takes no part in the comparison.
    const char* what;
    // Paths are relative to the content folder. The pairs hold bare pointers, so the texts have to
    // outlive the table: string literals do, and so do the texts that other() keeps.
    std::vector<std::pair<const char*, const char*>> files;  // written over the good folder
    // Line and column are left out in the table, which is why the comparison clears them in the
    // faults it gets.
    ContentFault fault;
};

// Shared by the cases of a climbing path, an absolute path and a link, which expect the same thing
// and differ in what was found.
constexpr const char* kInside = "a path inside the content folder";

// The second scene with one object made of the given JSON.
std::pair<const char*, const char*> other(const char* object) {
    // Static because the returned pair points into the string: the characters of a local string
    // would be gone on return.
    static std::vector<std::string> texts;  // keeps the text alive for the table
    texts.push_back(std::string(R"({"objects": [)") + object + "]}");
    // The object goes in as the only one of its scene, so the paths of its faults begin with
    // /objects/0. For example {"name": "Solo"} becomes {"objects": [{"name": "Solo"}]}. The file
    // is the one build.json lists as Other, so the good entry for it stays valid.
    return {"scenes/other.json", texts.back().c_str()};
}

const std::vector<BrokenCase>& brokenCases() {
    // The second text of a fault is a JSON Pointer, in which a slash inside a key is written ~1:
    // the key Costumes/Silver ends up as Costumes~1Silver. It is empty when the file as a whole is
    // at fault, as with malformed JSON. For a list or a record held in a field it stops at the
    // field, and the text says the rest: in [".", "./Fin"] the first entry is Solo itself and the
    // second is reported as "item 1", counting from zero. Binding arguments, by contrast, have
    // paths of their own, down to arguments/0.
    static const std::vector<BrokenCase> cases = {
        {"malformed JSON",
         {{"scenes/other.json", "{\"objects\": [\n  {\"name\": \"Solo\",}\n]}"}},
         {"scenes/other.json", "", "valid JSON", "a syntax error (unexpected '}'; expected string literal)"}},
        {"unknown component type",
         {other(R"({"name": "Solo", "components": [{"type": "Txt"}]})")},
         {"scenes/other.json", "/objects/0/components/0/type", "a component type known to the game",
          "\"Txt\" (did you mean \"Text\"?)"}},
        {"unknown field",
         {other(R"({"name": "Solo", "components": [{"type": "Text", "fields": {"txet": "hi"}}]})")},
         {"scenes/other.json", "/objects/0/components/0/fields/txet", "a field of Text",
          "\"txet\" (did you mean \"text\"?)"}},
        {"wrong value type",
         {other(R"({"name": "Solo", "components": [{"type": "Text", "fields": {"fontSize": "big"}}]})")},
         {"scenes/other.json", "/objects/0/components/0/fields/fontSize", "a whole number",
          "the string \"big\""}},
        {"unknown field of a record",
         {other(
             R"({"name": "Solo", "components": [{"type": "Holder", "fields": {"entry": {"numbr": 1}}}]})")},
         {"scenes/other.json", "/objects/0/components/0/fields/entry", "a field of Entry",
          "\"numbr\" (did you mean \"number\"?)"}},
        {"unknown object key",
         {other(R"({"name": "Solo", "childs": []})")},
         {"scenes/other.json", "/objects/0/childs",
          "a key of a scene object (name, tag, layer, active, transform, components, children)",
          "\"childs\""}},
        {"short vector in a transform",
         {other(R"({"name": "Solo", "transform": {"position": [1, 2]}})")},
         {"scenes/other.json", "/objects/0/transform/position", "an array of 3 numbers", "an array of 2"}},
        {"dangling object reference",
         {other(
             R"({"name": "Solo", "components": [{"type": "Holder", "fields": {"target": "Nowhere/Else"}}]})")},
         {"scenes/other.json", "/objects/0/components/0/fields/target", "an object at \"Nowhere/Else\"",
          "nothing there"}},
        {"relative reference above the scene",
         {other(R"({"name": "Solo", "components": [{"type": "Holder", "fields": {"target": "../Main"}}]})")},
         {"scenes/other.json", "/objects/0/components/0/fields/target",
          "an object at \"../Main\" from \"Solo\"", "nothing there"}},
        {"reference to a missing component",
         {other(R"({"name": "Solo", "components": [{"type": "Holder", "fields": {"caption": "Solo"}}]})")},
         {"scenes/other.json", "/objects/0/components/0/fields/caption", "a Text on \"Solo\"",
          "an object without one"}},
        {"dangling reference in a list",
         {other(
             R"({"name": "Solo", "components": [{"type": "Holder", "fields": {"points": [".", "./Fin"]}}]})")},
         {"scenes/other.json", "/objects/0/components/0/fields/points",
          "item 1: an object at \"./Fin\" from \"Solo\"", "nothing there"}},
        {"missing asset",
         {other(R"({"name": "Solo", "components": [{"type": "Holder", "fields": {"sound": "boom"}}]})")},
         {"scenes/other.json", "/objects/0/components/0/fields/sound", "a sound from sounds/",
          "no sound \"boom\""}},
        {"missing prefab",
         {other(R"({"prefab": "beasts/orca"})")},
         {"scenes/other.json", "/objects/0/prefab", "a prefab from prefabs/", "no prefab \"beasts/orca\""}},
        {"prefab path climbing out",
         {other(R"({"prefab": "../scenes/main"})")},
         {"scenes/other.json", "/objects/0/prefab", kInside,
          "the path \"../scenes/main\", which climbs out with \"..\""}},
        {"override of a missing prefab object",
         {other(R"({"prefab": "beasts/shark", "overrides": {"Costumes/Silver": {"active": true}}})")},
         {"scenes/other.json", "/objects/0/overrides/Costumes~1Silver",
          "an object inside the prefab, by its path from the prefab's root", "\"Costumes/Silver\""}},
        {"set on a component the prefab lacks",
         {other(R"({"prefab": "beasts/shark", "set": {"Text": {"text": "x"}}})")},
         {"scenes/other.json", "/objects/0/set/Text", "a component the object has",
          "\"Text\", which \"SharkBase\" has not"}},
        {"prefab containing itself",
         {{"prefabs/loop.json", R"({"name": "Loop", "children": [{"prefab": "loop"}]})"}},
         {"prefabs/loop.json", "/children/0/prefab", "a prefab that does not contain itself",
          "\"loop -> loop\""}},
        {"binding to a missing operation",
         {other(
             R"({"name": "Solo", "components": [{"type": "Holder"}, {"type": "Button", "fields": {"onClick":
             [{"target": ".", "component": "Holder", "operation": "Bomp"}]}}]})")},
         {"scenes/other.json", "/objects/0/components/1/fields/onClick/0/operation", "an operation of Holder",
          "\"Bomp\" (did you mean \"Bump\"?)"}},
        {"binding with the wrong argument count",
         {other(
             R"({"name": "Solo", "components": [{"type": "Holder"}, {"type": "Button", "fields": {"onClick":
             [{"target": ".", "component": "Holder", "operation": "Ping"}]}}]})")},
         {"scenes/other.json", "/objects/0/components/1/fields/onClick/0/arguments",
          "1 argument(s) for Holder.Ping", "0"}},
        {"binding argument naming no object",
         {other(
             R"({"name": "Solo", "components": [{"type": "Holder"}, {"type": "Button", "fields": {"onClick":
             [{"target": ".", "component": "Holder", "operation": "Ping", "arguments": ["./Fin"]}]}}]})")},
         {"scenes/other.json", "/objects/0/components/1/fields/onClick/0/arguments/0",
          "an object at \"./Fin\" from \"Solo\"", "nothing there"}},
        {"binding to a component its target lacks",
         {other(R"({"name": "Solo", "components": [{"type": "Button", "fields": {"onClick":
             [{"target": ".", "component": "Holder", "operation": "Bump"}]}}]})")},
         {"scenes/other.json", "/objects/0/components/0/fields/onClick/0/component",
          "a component on the binding's target", "\"Holder\", which \"Solo\" has not"}},
        {"build list naming a missing scene",
         {{"build.json", R"({"scenes": [{"name": "Main", "file": "scenes/main.json"},
                                         {"name": "Other", "file": "scenes/other.json"},
                                         {"name": "Ghost", "file": "scenes/ghost.json"}]})"}},
         {"build.json", "/scenes/2/file", "a scene file below scenes/", "no file \"scenes/ghost.json\""}},
        {"build list with an absolute path",
         {{"build.json", R"({"scenes": [{"name": "Main", "file": "scenes/main.json"},
                                         {"name": "Other", "file": "/etc/passwd"}]})"}},
         {"build.json", "/scenes/1/file", kInside, "the absolute path \"/etc/passwd\""}},
        {"duplicate scene name",
         {{"build.json", R"({"scenes": [{"name": "Main", "file": "scenes/main.json"},
                                         {"name": "Other", "file": "scenes/other.json"},
                                         {"name": "main", "file": "scenes/other.json"}]})"}},
         {"build.json", "/scenes/2/name", "a scene name not used before", "\"main\", already \"Main\""}},
        {"sound that is not a WAV",
         {{"sounds/broken.wav", "not a sound at all"}},
         {"sounds/broken.wav", "", "a PCM WAV file", "no RIFF/WAVE header"}},
        {"duplicate sprite name",
         {{"sprites/ui.json", R"(["coin"])"}},
         {"sprites/ui.json", "/0", "a sprite name not used before", "\"coin\" again"}},
        {"material with a colour of three numbers",
         {{"materials/beasts.json", R"({"shark_blue": {"color": [0, 0, 1]}})"}},
         {"materials/beasts.json", "/shark_blue/color", "an array of 4 numbers", "an array of 3"}},
        {"material with an unknown key",
         {{"materials/beasts.json", R"({"shark_blue": {"colour": [0, 0, 1, 1]}})"}},
         {"materials/beasts.json", "/shark_blue/colour", "color or texture", "\"colour\""}},
        {"transition to an unknown state",
         {{"animators/bad.json", R"({"layers": [{"name": "Base", "states": [{"name": "idle"}],
                                                 "transitions": [{"to": "nowhere"}]}]})"}},
         {"animators/bad.json", "/layers/0/transitions/0/to", "a state of layer \"Base\"", "\"nowhere\""}},
        {"condition on an unknown parameter",
         {{"animators/bad.json", R"({"layers": [{"states": [{"name": "idle"}],
             "transitions": [{"to": "idle", "conditions": [{"parameter": "go"}]}]}]})"}},
         {"animators/bad.json", "/layers/0/transitions/0/conditions/0/parameter",
          "a parameter of this controller", "\"go\""}},
        {"unknown parameter type",
         {{"animators/bad.json", R"({"parameters": [{"name": "go", "type": "Boolean"}]})"}},
         {"animators/bad.json", "/parameters/0/type", "one of Float, Int, Bool, Trigger", "\"Boolean\""}},
    };
    return cases;
}

// The faults without their line and column, for cases that are about what is wrong, not where.
std::vector<ContentFault> unplaced(std::vector<ContentFault> faults) {
    // The list is taken by value, so the caller's faults keep their places for the failure
    // message. Zero is what the table's entries hold, as they name no place.
    for (ContentFault& fault : faults) fault.line = fault.column = 0;
    return faults;
}

// Puts each fault on a line of its own, with its place where it has one. An empty list gives an
// empty string, so a missing fault shows as nothing after the label.
std::string describe(const std::vector<ContentFault>& faults) {
    std::string lines;
    for (const ContentFault& fault : faults) lines += "\n  " + fault.text();
    return lines;
}

}  // namespace

// Whole lists are compared, so a case fails on a missing fault, on a wrong word and also on a
// second fault that follows from the first.
TEST(ContentFaults, EachBrokenFileYieldsExactlyItsFault) {
    for (const BrokenCase& broken : brokenCases()) {
        // A new folder for each case: writeGoodContent deletes nothing, so a file added by one
        // case, such as prefabs/loop.json, would still be there for the next.
        ContentDir dir;
        dir.writeGoodContent();
        // A path the good folder already has is replaced; any other path adds a file.
        for (const auto& [file, text] : broken.files) dir.write(file, text);
        const std::vector<ContentFault> faults = fw::ContentLibrary::validate(dir.content(), testTypes());
        // Only the compared copy loses its places; the message prints the faults with line and
        // column.
        EXPECT_EQ(unplaced(faults), std::vector<ContentFault>{broken.fault})
            << broken.what << ":" << describe(faults);
    }
}

// Launch reads every file but builds a scene only when a world loads it: the faulty scene stops its own
// load, listing every fault, before any of its objects is made; the good scenes play.
TEST(ContentFaults, LoadingAFaultySceneThrowsEveryFaultOnePerLine) {
    ContentDir dir;
    dir.writeGoodContent();
    // The two faulty objects stand on different lines of the file, so the message shows two
    // places. Columns count from 1 and point at the faulty value: "Txt" starts at column 55 of the
    // first line. The second line's indentation is part of the raw string, so moving it changes
    // the 63 expected below.
    dir.write("scenes/other.json", R"({"objects": [{"name": "Solo", "components": [{"type": "Txt"}]},
                                                   {"prefab": "beasts/orca"}]})");
    // No scene places this prefab, so its unknown component type is missing from the error below
    // and turns up only in the whole-library check at the end.
    dir.write("prefabs/unused.json", R"({"name": "Unused", "components": [{"type": "Nope"}]})");
    // This load has to succeed although the folder holds three faults: unknown component types and
    // a missing prefab do not stop a launch.
    const auto library = fw::ContentLibrary::load(dir.content(), testTypes());
    fw::World world;
    // The world finds scenes by name in its own list, so they have to be registered before the
    // first load.
    library->registerScenes(world.scenes());
    ASSERT_TRUE(world.loadSceneNow("Main"));
    // The second attempt has to fail with the same text, which shows that the first one left
    // nothing behind that lets the scene through or changes its faults.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            world.loadSceneNow("Other");
            // FAIL returns from the test, so a load that wrongly succeeds does not reach the
            // checks after the loop.
            FAIL() << "faulty scene loaded";
        } catch (const fw::ContentError& error) {
            // Faults come in the order of the objects in the file, joined by a line break with
            // none after the last. The pieces of the literal join into one text, so "the " and
            // "game" are one phrase in a single line of the message.
            EXPECT_STREQ(
                error.what(),
                "scenes/other.json:1:55: /objects/0/components/0/type: expected a component type known to "
                "the "
                "game, found \"Txt\" (did you mean \"Text\"?)\n"
                "scenes/other.json:2:63: /objects/1/prefab: expected a prefab from prefabs/, found no prefab "
                "\"beasts/orca\"");
        }
        // Solo is the first object of the refused scene, so it would be found here if building had
        // begun before the check was over.
        EXPECT_EQ(world.findPath("Solo"), nullptr);
    }
    // The refused load leaves the world as able to load as before.
    EXPECT_FALSE(world.constructing());
    // Main is loaded a second time into the same world, after two refused loads.
    ASSERT_TRUE(world.loadSceneNow("Main"));
    EXPECT_NE(world.findPath("Manager"), nullptr);
    EXPECT_FALSE(world.constructing());
    // The whole-library check still finds the faults of files nobody loaded.
    const std::vector<ContentFault> faults = fw::ContentLibrary::validate(dir.content(), testTypes());
    // Two faults in scenes/other.json, "Txt" and "beasts/orca", and one in prefabs/unused.json,
    // "Nope".
    EXPECT_EQ(faults.size(), 3u) << describe(faults);
}

// Prefabs are also made while playing, without a scene placing them: prefabs placing each other
// (here two, one of which nothing places) stop the launch with the faults validate gives.
TEST(ContentFaults, PrefabsPlacingEachOtherAreRefusedAtLaunch) {
    ContentDir dir;
    dir.writeGoodContent();
    // Following either file leads back to it: ping places pong, and pong places ping. No scene
    // names either of them, so the cycle has to be found from the prefabs alone.
    dir.write("prefabs/ping.json", R"({"name": "Ping", "children": [{"prefab": "pong"}]})");
    dir.write("prefabs/pong.json", R"({"name": "Pong", "children": [{"prefab": "ping"}]})");
    const std::vector<ContentFault> validated = fw::ContentLibrary::validate(dir.content(), testTypes());
    // The count is fixed first, so the comparison below cannot pass with two lists that are
    // equally short.
    ASSERT_EQ(validated.size(), 2u) << describe(validated);
    try {
        // The returned library is dropped, as only the throw matters here.
        fw::ContentLibrary::load(dir.content(), testTypes());
        FAIL() << "content with a prefab cycle loaded";
    } catch (const fw::ContentError& error) {
        // Neither list goes through unplaced, so line and column have to agree too.
        EXPECT_EQ(error.faults(), validated) << error.what();
    }
}

// A launch checks a PNG as far as its chunks without decoding it: a file cut short or with a damaged
// byte is refused with the fault validate gives after decoding it.
TEST(ContentFaults, ALaunchRefusesAPictureCutShortOrDamagedAsValidateDoes) {
    // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum. The closing
    // IEND chunk has no data and so takes 12 bytes: cutting 20 removes it and 8 bytes of the chunk
    // before. Six bytes past the start of "IDAT" is the third data byte, and flipping one bit
    // there makes the checksum wrong. Four bytes before "IEND" is the start of its length, so that
    // cut leaves the earlier chunks whole and only the end missing.
    const struct {
        const char* what;
        // Edits the bytes of the file in memory; the string is a plain byte buffer here, not text.
        std::function<void(std::string&)> spoil;
    } cases[] = {
        {"cut short", [](std::string& png) { png.resize(png.size() - 20); }},
        {"a damaged byte", [](std::string& png) { png[png.find("IDAT") + 6] ^= 0x10; }},
        {"no end chunk", [](std::string& png) { png.resize(png.find("IEND") - 4); }},
    };
    for (const auto& c : cases) {
        // Names the case in every failure of this round, those inside the catch block included.
        SCOPED_TRACE(c.what);
        ContentDir dir;
        dir.writeGoodContent();
        // Nothing in the good content names flag.png, so the fault can come only from checking the
        // picture file itself.
        dir.writePicture("sprites/flag.png", 16, 16);
        const std::filesystem::path file = dir.content() / "sprites/flag.png";
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. Stream buffer iterators take every byte as it is, where formatted
        // reading would skip white space.
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same path is opened again for writing.
        in.close();
        c.spoil(png);
        // The unnamed stream is closed at the end of the statement, so the whole file is on disk
        // before validate reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << png;
        const std::vector<ContentFault> validated = fw::ContentLibrary::validate(dir.content(), testTypes());
        ASSERT_EQ(validated.size(), 1u) << describe(validated);
        // The picture is at fault as a whole, so the text has neither a line and column nor a JSON
        // path.
        EXPECT_EQ(validated[0].text(),
                  "sprites/flag.png: expected a PNG or JPEG picture file, found "
                  "\"sprites/flag.png\", which is cut short or damaged");
        try {
            fw::ContentLibrary::load(dir.content(), testTypes());
            // Unlike FAIL this does not return, so the remaining cases still run.
            ADD_FAILURE() << "content with a broken picture loaded";
        } catch (const fw::ContentError& error) {
            EXPECT_EQ(error.faults(), validated) << error.what();
        }
    }
}

// The temporary folder is the parent of the content folder, so files written straight into it lie
// outside the content yet are removed with it.
TEST(ContentFaults, LinksLeavingTheFolderAreRejected) {
    ContentDir dir;
    dir.writeGoodContent();
    // The text is a valid prefab, so the only thing wrong with it is where it lies.
    std::ofstream(dir.path() / "outside.json") << R"({"name": "Stolen"})";
    std::filesystem::create_directories(dir.path() / "elsewhere");
    std::filesystem::create_symlink(dir.path() / "outside.json", dir.content() / "prefabs/stolen.json");
    // The linked folder is empty, so the fault has to come from the link itself and not from a
    // file below it.
    std::filesystem::create_directory_symlink(dir.path() / "elsewhere", dir.content() / "sounds/more");
    // A link that stays inside is fine.
    std::filesystem::create_symlink(dir.content() / "prefabs/badge.json",
                                    dir.content() / "prefabs/badge2.json");

    const std::vector<ContentFault> faults = fw::ContentLibrary::validate(dir.content(), testTypes());
    // The order matters, as the lists are compared item by item. The faults are about links and
    // not about a spot in a file, so they have no line or column to clear.
    const std::vector<ContentFault> expected = {
        {"sounds/more", "", kInside, "a link to a place outside it"},
        {"prefabs/stolen.json", "", kInside, "a link to a place outside it"},
    };
    EXPECT_EQ(faults, expected) << describe(faults);
}

TEST(ContentFaults, MissingFolderAndBuildListAreFaults) {
    ContentDir dir;
    // The constructor makes the content folder and leaves it empty, so only the build list is
    // missed; absent scenes, sounds or prefabs are no faults in themselves.
    EXPECT_EQ(fw::ContentLibrary::validate(dir.content(), testTypes()),
              std::vector<ContentFault>({{"build.json", "", "the build list of scenes", "no such file"}}));
    // Here the folder itself is absent, which gives one fault of its own rather than the one about
    // the build list.
    const std::filesystem::path nowhere = dir.path() / "nowhere";
    const auto faults = fw::ContentLibrary::validate(nowhere, testTypes());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].expected, "a content folder");
}

TEST(ContentFaults, AFileTooBigIsOneFaultAndNotRead) {
    ContentDir dir;
    dir.writeGoodContent();
    std::string padded = R"({"objects": [{"name": "Solo"}]})";
    // Appends kMaxBytes spaces to a valid scene of 31 characters, which puts the file 31 bytes
    // over the limit. White space after the value is allowed in JSON, so the size is the only
    // thing wrong.
    padded.append(fw::JsonDocument::kMaxBytes, ' ');
    dir.write("scenes/other.json", padded);
    // The 8 MiB in the expected text is written out and not derived from kMaxBytes, so a change of
    // that limit has to be made here as well.
    EXPECT_EQ(fw::ContentLibrary::validate(dir.content(), testTypes()),
              std::vector<ContentFault>({{"scenes/other.json", "", "a content file of at most 8 MiB",
                                          "a file of " + std::to_string(padded.size()) + " bytes"}}));
}
