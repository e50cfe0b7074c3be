/*
 * Checks the text and JSON schema that TypeReference makes from registered component types. Two
 * small types made here pin the exact wording of the markdown, while the game's own registry is
 * used to compare the committed docs with freshly written ones and to run the schema over scene
 * files. The schema is judged by an outside validator, so these tests need python3 with the
 * jsonschema package. Files are written to a TempFolder, so the docs folder is only read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app_fixture.h"
#include "bundled_content.h"
#include "game_types.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/type_registry.h"
#include "type_reference.h"

// `finwhirl types`: the reference and the scene schema written from the component registry.
namespace type_reference_test {

using app_test::finwhirl;
using app_test::readFile;
using app_test::TempFolder;

// A plain record, not a component: it is never added to the registry by name, and must turn up in
// the reference because Course has a list of it.
struct Lane {
    float width = 2.5f;
    std::string name;
    static void describe(fw::Registry<Lane>& r) {
        r.field("width", &Lane::width);
        r.field("name", &Lane::name);
        r.positive("width");
    }
};

// Has one field for each kind of table row expected below: a number with a rule, a required
// reference and a list without rules. The registrations in describe are the source of the expected
// text, so a change here needs one there.
class Course : public fw::Behaviour<Course, "Course"> {
public:
    float speed = 0.1f;
    fw::Ref<fw::GameObject> finish;
    std::vector<Lane> lanes;
    // Only the signature matters, from which the reference must write "Begin(int, string)": the
    // string_view appears as "string".
    void Begin(int, std::string_view) {}

    static void describe(fw::Registry<Course>& r) {
        r.purpose("The course of a race.");
        r.field("speed", &Course::speed);
        r.field("finish", &Course::finish);
        r.field("lanes", &Course::lanes);
        r.positive("speed");
        r.required("finish", "where the race ends");
        r.operation("Begin", &Course::Begin);
        r.tags({"Finish"});
    }
};

namespace fs = std::filesystem;
// Replaces the last part of the content path: /a/content gives /a/docs. A folder ending in a slash
// would lose just the slash and give /a/content/docs instead.
const fs::path kDocs = fs::path(BundledContent::folder()).parent_path() / "docs";

TEST(TypeReference, ListsFieldsWithTypeDefaultAndRulesOperationsTagsAndRecords) {
    fw::TypeRegistry types;
    types.add<Course>();
    std::ostringstream out;
    TypeReference(types).markdown(out);
    const std::string text = out.str();
    // Looks for separate pieces, so their order in the text is left open. The first piece runs
    // from heading to table head, which fixes that the purpose stands directly between them, and
    // the empty last cell for lanes shows a field without rules.
    for (const char* line : {
             "## Course\n\nThe course of a race.\n\n| Field |",
             "| `speed` | float | `0.1` | above 0 |\n",
             "| `finish` | object reference | `null` | set in every scene: where the race ends |\n",
             "| `lanes` | list of Lane | `[]` |  |\n",
             "Operations: `Begin(int, string)`\n",
             "Tags its code looks for: `Finish`\n",
             "### Lane\n",
             "| `width` | float | `2.5` | above 0 |\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
}

// A new game type must give a purpose in its describe, or this fails with the type's name.
TEST(TypeReference, EveryGameTypeSaysWhatItIsFor) {
    for (const auto& [name, type] : gameTypes().all()) EXPECT_FALSE(type->purpose().empty()) << name;
}

// The committed reference is what the registry writes: a change to a component's fields comes with it.
TEST(TypeReference, TheCommittedReferenceAndSchemaAreCurrent) {
    const TempFolder written;
    // Asserted, since without a successful run there would be no files to compare.
    ASSERT_EQ(finwhirl({"types", "--write", written.path().string()}).status, 0);
    for (const char* file : {TypeReference::kMarkdownFile, TypeReference::kSchemaFile}) {
        // Compares the whole files inside EXPECT_TRUE, so a difference prints the hint below and
        // not both files in full.
        EXPECT_TRUE(readFile(kDocs / file) == readFile(written.path() / file))
            << "docs/" << file << " is not what the component registry writes; rewrite it with "
            << "./run.sh types --write docs";
    }
}

// Checks scene files against the schema with Python's jsonschema; one "file: ok" or "file: refused"
// line each.
std::string checkedWithSchema(const fs::path& schema, const std::vector<fs::path>& scenes) {
    // The shell gets the Python program in single quotes, so the program may use double quotes
    // only; the paths are quoted the same way. With -c, argv[1] is the schema and the scenes start
    // at argv[2]. check_schema raises if the schema itself is not valid Draft 7, and then no scene
    // gets an "ok" line.
    std::string command =
        "python3 -c 'import json, sys, jsonschema\n"
        "schema = json.load(open(sys.argv[1]))\n"
        "jsonschema.Draft7Validator.check_schema(schema)\n"
        "check = jsonschema.Draft7Validator(schema)\n"
        "for f in sys.argv[2:]:\n"
        "    errors = list(check.iter_errors(json.load(open(f))))\n"
        "    print(f + (\": refused \" + errors[0].message if errors else \": ok\"))' '" +
        schema.string() + "'";
    for (const fs::path& scene : scenes) command += " '" + scene.string() + "'";
    // Joining the error stream puts a Python traceback, such as for a missing jsonschema package,
    // into the text the tests print on failure.
    return app_test::outputOf(command + " 2>&1");
}

TEST(TypeReference, TheSchemaTakesEveryBundledSceneAndRefusesWhatTheLoaderRefuses) {
    const TempFolder folder;
    const fs::path schema =
        folder.write("scene.schema.json", TypeReference(gameTypes()).sceneSchema().dump());
    std::vector<fs::path> bundled;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(BundledContent::folder()) / "scenes"))
        if (entry.path().extension() == ".json") bundled.push_back(entry.path());
    // Without this an empty or wrong folder would pass, as the loop below would have nothing to
    // check.
    ASSERT_FALSE(bundled.empty());
    const std::string checked = checkedWithSchema(schema, bundled);
    for (const fs::path& scene : bundled)
        EXPECT_NE(checked.find(scene.string() + ": ok\n"), std::string::npos) << checked;

    // The scenes break different rules: an unknown field, text for a number, an unknown type, a
    // speed of 0, a missing name, a slash in a name, layer 32, an unknown key beside a prefab, an
    // unknown field in a prefab's "set", a position of two numbers, and a misspelt top-level key.
    const char* broken[] = {
        R"({"objects": [{"name": "A", "components": [{"type": "Text", "fields": {"txt": "Hi"}}]}]})",
        R"({"objects": [{"name": "A", "components": [{"type": "Text", "fields": {"fontSize": "big"}}]}]})",
        R"({"objects": [{"name": "A", "components": [{"type": "Txt"}]}]})",
        R"({"objects": [{"name": "A", "components": [{"type": "MyWayPointManager", "fields": {"speed": 0}}]}]})",
        R"({"objects": [{"components": []}]})",
        R"({"objects": [{"name": "A/B"}]})",
        R"({"objects": [{"name": "A", "layer": 32}]})",
        R"({"objects": [{"prefab": "swimmers/opponent", "colour": 1}]})",
        R"({"objects": [{"prefab": "swimmers/opponent", "set": {"Text": {"txt": 1}}}]})",
        R"({"objects": [{"name": "A", "transform": {"position": [0, 0]}}]})",
        R"({"object": []})",
    };
    std::vector<fs::path> files;
    // Names run from broken0.json up by the number of files so far, so files[i] always holds
    // broken[i] and a failure can print the scene that was let through.
    for (const char* scene : broken)
        files.push_back(folder.write("broken" + std::to_string(files.size()) + ".json", scene));
    const std::string refused = checkedWithSchema(schema, files);
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_NE(refused.find(files[i].string() + ": refused"), std::string::npos) << broken[i] << "\n"
                                                                                    << refused;
}

// Naming a type must limit the output to it, hence the check that Button is absent. An unknown
// name ends with status 1 and a suggestion on the error stream.
TEST(TypeReference, TheCommandShowsTheNamedTypesAndNamesAnUnknownOne) {
    const auto text = finwhirl({"types", "Text"});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("## Text\n"), std::string::npos);
    EXPECT_EQ(text.out.find("## Button\n"), std::string::npos);
    const auto unknown = finwhirl({"types", "Txt"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no component type \"Txt\" (did you mean \"Text\"?)"), std::string::npos)
        << unknown.err;
}

}  // namespace type_reference_test
