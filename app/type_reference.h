#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fw {
class TypeRegistry;
}

// `finwhirl types`: what content may write, read off the component registry. A reference in Markdown
// of every component type (its fields with their types, defaults and rules, its operations and the
// tags its code looks for) and of the records its fields hold; and a JSON Schema of scene files, which
// lets an editor complete and check them. docs/components.md and docs/scene.schema.json are these,
// written with `finwhirl types --write docs`.
class TypeReference {
public:
    explicit TypeReference(const fw::TypeRegistry& types) : types_(types) {}

    // Only the named types when names are given.
    void markdown(std::ostream& out, const std::vector<std::string>& names = {}) const;
    nlohmann::json sceneSchema() const;

    // The command: the reference (or with schema, the scene schema) on out, or both written to folder.
    // An unknown type name fails (1).
    int command(const std::vector<std::string>& names, bool schema,
                const std::optional<std::filesystem::path>& folder, std::ostream& out,
                std::ostream& err) const;

    static constexpr const char* kMarkdownFile = "components.md";
    static constexpr const char* kSchemaFile = "scene.schema.json";

private:
    const fw::TypeRegistry& types_;
};
