#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fw {

class ContentLibrary;

// How many objects a scene or prefab makes once every prefab it places is expanded, counted from the
// JSON without making anything. Counts stop just above the cap, so a prefab that places ten of the
// next, ten files deep, is counted at once instead of made a billion times.
class ObjectCount {
public:
    static constexpr std::size_t kCap = 100000;

    struct Total {
        std::size_t objects = 0;       // at most kCap + 1
        bool placesOversized = false;  // some prefab it places is over the cap on its own
        bool oversized() const { return objects > kCap; }
    };

    explicit ObjectCount(const ContentLibrary& library) : library_(library) {}

    Total ofScene(const nlohmann::json& scene);
    Total ofPrefab(std::string_view name);
    // Whether counting met the prefab again while it was still being counted: it places itself.
    bool placesItself(std::string_view name) const { return cyclic_.contains(name); }

private:
    void addObject(const nlohmann::json& object, Total& total);
    void addChildren(const nlohmann::json& holder, Total& total);
    static void add(Total& total, std::size_t objects);

    const ContentLibrary& library_;
    std::size_t nesting_ = 0;
    std::map<std::string, Total, std::less<>> prefabs_;  // counted so far; a prefab in the middle of
                                                         // being counted reads as empty (cycles)
    std::set<std::string, std::less<>> counting_;        // the chain being counted now
    std::set<std::string, std::less<>> cyclic_;          // prefabs met again inside their own chain
};

}  // namespace fw
