#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bundled_content.h"
#include "game_session.h"
#include "game_types.h"
#include "platform/content/content_library.h"
#include "platform/reflect/reference_resolver.h"
#include "platform/reflect/type_registry.h"
#include "platform/settings/settings_store.h"
#include "platform/world/world.h"

// Scripts and content can call every registered operation with any arguments. Called on the bundled
// scenes with arguments no designer would write (empty and absurd strings, the extreme whole numbers,
// negatives, NaN and huge numbers, references to nothing), every call either works or fails with its
// own message: nothing aborts, allocates without bound or overflows, and the game plays on after it.
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kArgumentSets = 4;

// The set-th hostile value for a parameter of the given type (the codec's type name).
nlohmann::json hostile(const std::string& type, int set) {
    using json = nlohmann::json;
    if (type == "int" || type == "enum") return std::vector<json>{kMax, kMin, -1, 99}[set];
    if (type == "float") return std::vector<json>{kNaN, -1.0, 3.0e38, 1.0e-30}[set];
    if (type == "string")
        return std::vector<json>{"", "../../../../etc/passwd", std::string("a\0b", 3), std::string(4096, 'x')}[set];
    if (type == "vec2" || type == "vec3" || type == "colour" || type == "rotation") {
        const std::size_t size = type == "vec2" ? 2 : type == "colour" ? 4 : 3;
        return json(std::vector<double>(size, std::vector<double>{kNaN, -1e30, 1e30, 0.0}[set]));
    }
    if (type == "bool") return set % 2 == 0;
    if (type == "list") return json::array();
    return std::vector<json>{nullptr, "Nowhere/At/All", "/", ""}[set];
}

class HostileCaller {
public:
    explicit HostileCaller(const fw::ContentLibrary& content) : content_(content) {}

    // Calls every operation of every component of the scene with each hostile set (within one frame,
    // so that no scene change cuts the list short), then plays on for a second.
    void playScene(const std::string& scene) {
        GameSession session(content_, fw::SettingsStore::inMemory(), 50.0f);
        ASSERT_FALSE(session.enter(scene)) << scene;
        for (int frame = 0; frame < 10; ++frame) session.step();
        for (const fw::Ref<fw::Component>& component : componentsOf(session.world()))
            callEverything(session.world(), component);
        // Types no bundled scene holds get a fresh instance in the last scene.
        if (scene == lastScene_) {
            for (const auto& [name, type] : gameTypes().all()) {
                if (!type->isComponent() || called_.contains(name) || type->operations().empty()) continue;
                fw::GameObject& holder = session.world().createObject("Hostile" + name);
                callEverything(session.world(), &type->addTo(holder));
            }
        }
        for (int frame = 0; frame < 50; ++frame) session.step();
    }

    std::string lastScene_;
    std::set<std::string> called_;              // types whose operations were called
    std::map<std::string, std::string> broken_;  // operation -> a failure that is not its own message

private:
    static std::vector<fw::Ref<fw::Component>> componentsOf(fw::World& world) {
        std::vector<fw::Ref<fw::Component>> found;
        std::vector<fw::GameObject*> open(world.roots().begin(), world.roots().end());
        while (!open.empty()) {
            fw::GameObject* object = open.back();
            open.pop_back();
            for (const auto& component : object->components()) found.emplace_back(component.get());
            open.insert(open.end(), object->children().begin(), object->children().end());
        }
        return found;
    }

    void callEverything(fw::World& world, const fw::Ref<fw::Component>& target) {
        const fw::TypeInfo* type = target ? target->typeInfo() : nullptr;
        if (!type) return;
        called_.insert(type->name());
        for (const fw::OperationInfo& operation : type->operations()) {
            for (int set = 0; set < kArgumentSets; ++set) {
                fw::Component* component = target.get();
                if (!component) return;  // an earlier call destroyed it
                std::vector<nlohmann::json> arguments;
                for (const std::string& parameter : operation.parameterTypes)
                    arguments.push_back(hostile(parameter, set));
                const auto resolver = world.resolverFor(&component->gameObject());
                const auto failure = type->call(*component, operation.name, arguments, resolver.get());
                // Its own refusal is logged or named; only what it did not expect is "Cannot call".
                if (failure && failure->starts_with("Cannot call "))
                    broken_.emplace(type->name() + "." + operation.name, *failure);
            }
        }
    }

    const fw::ContentLibrary& content_;
};

}  // namespace

TEST(HostileCalls, EveryOperationTakesAbsurdArgumentsAndTheGamePlaysOn) {
    const auto content = fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
    HostileCaller caller(*content);
    caller.lastScene_ = content->buildList().back().name;
    for (const auto& entry : content->buildList()) caller.playScene(entry.name);
    for (const auto& [operation, failure] : caller.broken_) ADD_FAILURE() << operation << ": " << failure;
    for (const auto& [name, type] : gameTypes().all())
        if (type->isComponent() && !type->operations().empty()) {
            EXPECT_TRUE(caller.called_.contains(name)) << name;
        }
}
