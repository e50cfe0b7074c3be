#include "type_reference.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "platform/reflect/similar_name.h"
#include "platform/reflect/type_registry.h"

namespace {

// JSON holds numbers as doubles, so 0.1f reads 0.10000000149011612; every number the registry writes
// comes from a float or an int, so it is written back as the float it was authored as.
nlohmann::json asAuthored(const nlohmann::json& value) {
    if (value.is_number_float()) return std::stod(fmt::format("{}", static_cast<float>(value.get<double>())));
    if (!value.is_structured()) return value;
    nlohmann::json copy = value;
    for (nlohmann::json& item : copy) item = asAuthored(item);
    return copy;
}

std::string cell(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

std::string code(const std::string& text) {
    return "`" + cell(text) + "`";
}

std::string anchor(const std::string& name) {
    std::string out;
    for (char c : name) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// What the game asks of a value beyond its type: above zero, set in every scene, the form of a vector.
std::string notes(const nlohmann::json& schema) {
    std::string out;
    if (schema.contains("exclusiveMinimum")) out = "above 0";
    if (schema.contains("description"))
        out += (out.empty() ? "" : "; ") + schema["description"].get<std::string>();
    return cell(out);
}

std::string title(const nlohmann::json& schema) {
    return schema.value("title", std::string("value"));
}

// A record is an object schema with a name of its own (a reference's {"path"} form has none).
void collectRecords(const nlohmann::json& schema, std::map<std::string, nlohmann::json>& records) {
    if (!schema.is_object()) return;
    if (schema.contains("title") && schema.contains("properties") && !records.count(title(schema)))
        records[title(schema)] = schema;
    for (const auto& [key, value] : schema.items()) {
        if (value.is_object()) collectRecords(value, records);
        if (value.is_array())
            for (const nlohmann::json& item : value) collectRecords(item, records);
    }
}

void fieldTable(const nlohmann::json& fieldsSchema, std::ostream& out) {
    const nlohmann::json& properties = fieldsSchema["properties"];
    if (properties.empty()) {
        out << "No fields.\n";
        return;
    }
    out << "| Field | Type | Default | Notes |\n| --- | --- | --- | --- |\n";
    for (const auto& [name, schema] : properties.items()) {
        out << "| " << code(name) << " | " << cell(title(schema)) << " | "
            << code(asAuthored(schema.value("default", nlohmann::json())).dump()) << " | " << notes(schema)
            << " |\n";
    }
}

void typeSection(const fw::TypeInfo& type, std::ostream& out) {
    out << "\n## " << type.name() << "\n\n";
    if (!type.purpose().empty()) out << type.purpose() << "\n\n";
    fieldTable(type.fieldsSchema(), out);
    if (!type.operations().empty()) {
        out << "\nOperations:";
        const char* separator = " ";
        for (const fw::OperationInfo& operation : type.operations()) {
            std::string parameters;
            for (const std::string& parameter : operation.parameterTypes)
                parameters += (parameters.empty() ? "" : ", ") + parameter;
            out << separator << code(operation.name + "(" + parameters + ")");
            separator = ", ";
        }
        out << "\n";
    }
    if (!type.tags().empty()) {
        out << "\nTags its code looks for:";
        const char* separator = " ";
        for (const std::string& tag : type.tags()) {
            out << separator << code(tag);
            separator = ", ";
        }
        out << "\n";
    }
}

}  // namespace

void TypeReference::markdown(std::ostream& out, const std::vector<std::string>& names) const {
    std::vector<const fw::TypeInfo*> shown;
    for (const auto& [name, type] : types_.all())
        if (names.empty() || std::find(names.begin(), names.end(), name) != names.end())
            shown.push_back(type);
    std::map<std::string, nlohmann::json> records;
    for (const fw::TypeInfo* type : shown) collectRecords(type->fieldsSchema()["properties"], records);

    out << "# Component types\n\n"
           "Every component type a scene or prefab may name, with the fields content sets under "
           "\"fields\" (a field left out keeps its default), the operations buttons, ad outcomes and "
           "scripts may call, and the records those fields hold. Written by `finwhirl types` from the "
           "component registry: do not edit it, rerun `./run.sh types --write docs` after changing a "
           "type. `docs/scene.schema.json` is the same as a JSON Schema for scene files.\n\n"
           "Types:";
    const char* separator = " ";
    for (const fw::TypeInfo* type : shown) {
        out << separator << "[" << type->name() << "](#" << anchor(type->name()) << ")";
        separator = ", ";
    }
    out << "\n";
    for (const fw::TypeInfo* type : shown) typeSection(*type, out);
    if (records.empty()) return;
    out << "\n## Records\n\nValues of the fields above that are objects of fields of their own.\n";
    for (const auto& [name, schema] : records) {
        out << "\n### " << name << "\n\n";
        if (schema.contains("description")) out << schema["description"].get<std::string>() << "\n\n";
        fieldTable(schema, out);
    }
}

nlohmann::json TypeReference::sceneSchema() const {
    using nlohmann::json;
    const auto ref = [](const std::string& name) { return json{{"$ref", "#/definitions/" + name}}; };
    json definitions = json::object();
    json componentNames = json::array();
    json fieldsByType = json::array();
    json sets = json::object();
    for (const auto& [name, type] : types_.all()) {
        componentNames.push_back(name);
        definitions[name + ".fields"] = asAuthored(type->fieldsSchema());
        const json isType = {{"properties", {{"type", {{"const", name}}}}}, {"required", {"type"}}};
        const json hasFields = {{"properties", {{"fields", ref(name + ".fields")}}}};
        fieldsByType.push_back({{"if", isType}, {"then", hasFields}});
        sets[name] = ref(name + ".fields");
    }
    definitions["component"] = {
        {"type", "object"},
        {"required", {"type"}},
        {"properties",
         {{"type", {{"enum", componentNames}, {"description", "the component type"}}},
          {"enabled", {{"type", "boolean"}, {"description", "false: added switched off"}}},
          {"fields", {{"type", "object"}}}}},
        {"additionalProperties", false},
        {"allOf", fieldsByType}};
    definitions["transform"] = {
        {"type", "object"},
        {"properties",
         {{"position",
           {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}}},
          {"rotation",
           {{"type", "array"},
            {"items", {{"type", "number"}}},
            {"minItems", 3},
            {"maxItems", 3},
            {"description", "Euler angles in degrees"}}},
          {"scale", {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}}}}},
        {"additionalProperties", false}};
    // What an object and a prefab instance (and an instance's overrides) may both say of an object.
    const json edits = {
        {"name",
         {{"type", "string"}, {"pattern", "^[^/]+$"}, {"description", "not empty and without \"/\""}}},
        {"tag", {{"type", "string"}, {"description", "a tag the game knows (tags.json and the types' own)"}}},
        {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
        {"active", {{"type", "boolean"}}},
        {"transform", ref("transform")},
        {"components", {{"type", "array"}, {"items", ref("component")}}},
        {"children", {{"type", "array"}, {"items", ref("object")}}},
        {"set",
         {{"type", "object"},
          {"description", "fields of a component the object already has, by its type"},
          {"properties", sets},
          {"additionalProperties", false}}}};
    json plain = edits;
    plain.erase("set");
    json instance = edits;
    instance["prefab"] = {{"type", "string"}, {"description", "a prefab file of prefabs/, without .json"}};
    instance["overrides"] = {{"type", "object"},
                             {"description", "changes to the prefab's objects, by their path inside it"},
                             {"additionalProperties",
                              {{"type", "object"}, {"properties", edits}, {"additionalProperties", false}}}};
    definitions["object"] = {
        {"type", "object"},
        {"if", {{"required", {"prefab"}}}},
        {"then", {{"properties", instance}, {"additionalProperties", false}}},
        {"else", {{"required", {"name"}}, {"properties", plain}, {"additionalProperties", false}}}};
    return {{"$schema", "http://json-schema.org/draft-07/schema#"},
            {"title", "Finwhirl scene"},
            {"description",
             "A scene file of content/scenes/, as `finwhirl validate` checks it. Written by "
             "`finwhirl types --schema`."},
            {"type", "object"},
            {"required", {"objects"}},
            {"properties",
             {{"objects", {{"type", "array"}, {"items", ref("object")}}},
              {"generated", {{"description", "the stamp of the tool that wrote the scene"}}}}},
            {"additionalProperties", false},
            {"definitions", definitions}};
}

int TypeReference::command(const std::vector<std::string>& names, bool schema,
                           const std::optional<std::filesystem::path>& folder, std::ostream& out,
                           std::ostream& err) const {
    std::vector<std::string_view> known;
    for (const auto& [name, type] : types_.all()) known.push_back(name);
    for (const std::string& name : names) {
        if (types_.find(name)) continue;
        err << "finwhirl types: no component type \"" << name << "\"" << fw::didYouMean(name, known) << '\n';
        return 1;
    }
    if (!folder) {
        if (schema)
            out << sceneSchema().dump(2) << '\n';
        else
            markdown(out, names);
        return 0;
    }
    std::ofstream reference(*folder / kMarkdownFile);
    markdown(reference, names);
    std::ofstream sceneFile(*folder / kSchemaFile);
    sceneFile << sceneSchema().dump(2) << '\n';
    reference.flush();
    sceneFile.flush();
    if (!reference || !sceneFile) {
        err << "finwhirl types: cannot write " << kMarkdownFile << " and " << kSchemaFile << " in "
            << folder->string() << '\n';
        return 1;
    }
    out << "Wrote " << (*folder / kMarkdownFile).string() << " and " << (*folder / kSchemaFile).string()
        << '\n';
    return 0;
}
