#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace fw {

class Component;
class GameObject;
class TypeInfo;
class World;
struct FieldInfo;

// A scene's build as SceneBuilder first made it, kept so that later loads of a scene known to be
// clean make the same objects without walking its file again: the objects in the order they were
// made with their names, tags, layers and poses, the components added to them, and every authored
// field with the JSON value it was read from. References and assets are not looked up again: each
// lookup the first build made is kept as what it found (an object by its place in the build, a
// component by its object and its place on it, an asset by its address in the content, which
// outlives the plan). Field values point into the content's documents, which outlive it too.
// ScenePlanRecorder takes one down.
class ScenePlan {
public:
    // Makes the scene's objects at the world's root, inside one construction, as the first build did.
    void build(World& world) const;

private:
    friend class ScenePlanRecorder;

    static constexpr std::uint32_t kOutside = UINT32_MAX;  // the scene's own parent: the world's root

    struct Header {
        std::string name;
        std::string tag;
        int layer = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    struct Made {
        std::uint32_t parent;
        Header header;
    };
    struct Posed {
        std::uint32_t object;
        Header header;
    };
    struct Activated {
        std::uint32_t object;
        bool active;
    };
    struct Added {
        std::uint32_t object;
        const TypeInfo* type;
        std::optional<bool> enabled;
    };
    using Step = std::variant<Made, Posed, Activated, Added>;

    struct Fill {
        std::uint32_t object;
        std::uint32_t slot;  // the component's place on its object
        const TypeInfo* type;
        const FieldInfo* field;
        const nlohmann::json* value;
    };

    // What a lookup found: nothing, an object (slot unused), a component, or an asset.
    struct Found {
        enum class Kind : std::uint8_t { Nothing, Object, Component, Asset };
        Kind kind;
        std::uint32_t object = 0;
        std::uint32_t slot = 0;
        const void* asset = nullptr;
    };

    class Replay;

    static Header headerOf(const GameObject& object);
    static void apply(const Header& header, GameObject& object);

    std::vector<Step> steps_;
    std::vector<Fill> fills_;
    std::vector<Found> found_;
    std::size_t objectCount_ = 0;
};

}  // namespace fw
