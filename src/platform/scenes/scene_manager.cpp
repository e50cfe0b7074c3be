/*
 * Keeps a table of scenes and replaces the active one when endOfFrame runs. A load call looks up
 * its entry and leaves it in a single pending slot, so the code that asked carries on in the old
 * scene until then. Asynchronous loads differ only in waiting some calls first: their progress
 * counts calls, not work, and the scene is still built in one go.
 */
#include "platform/scenes/scene_manager.h"

#include <algorithm>
#include <cctype>

#include "platform/app/log.h"
#include "platform/app/trace.h"

namespace fw {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal would otherwise read past the end of a shorter
    // b; the casts keep negative chars out of tolower, which is undefined for them.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr float kAsyncProgressPerFrame = 0.3f;
constexpr float kAsyncPreparedProgress = 0.9f;

}  // namespace

std::string SceneManager::notInBuild(std::string_view asked) {
    return "Scene '" + std::string(asked) + "' is not in the build; the current scene stays.";
}

// A name already present, compared with case, has its index and builder replaced in place, so
// pointers to the entry hold and a later load uses the new builder.
void SceneManager::add(std::string name, int buildIndex, Builder build) {
    for (SceneEntry& entry : scenes_) {
        if (entry.name != name) continue;
        entry.buildIndex = buildIndex;
        entry.build = std::move(build);
        return;
    }
    scenes_.push_back({std::move(name), buildIndex, std::move(build)});
}

const SceneManager::SceneEntry* SceneManager::find(std::string_view name) const {
    // Exact matches go first, so two scenes whose names differ only in case can both be reached.
    for (const SceneEntry& entry : scenes_)
        if (entry.name == name) return &entry;
    for (const SceneEntry& entry : scenes_)
        if (equalsIgnoringCase(entry.name, name)) return &entry;
    return nullptr;
}

const SceneManager::SceneEntry* SceneManager::find(int buildIndex) const {
    for (const SceneEntry& entry : scenes_)
        if (entry.buildIndex == buildIndex) return &entry;
    return nullptr;
}

void SceneManager::LoadScene(std::string_view name) {
    request(find(name), nullptr, std::string(name));
}

void SceneManager::LoadScene(int buildIndex) {
    request(find(buildIndex), nullptr, "build index " + std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    request(find(name), operation, std::string(name));
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto operation = std::make_shared<AsyncOperation>();
    request(find(buildIndex), operation, "build index " + std::to_string(buildIndex));
    return operation;
}

void SceneManager::request(const SceneEntry* entry, std::shared_ptr<AsyncOperation> operation,
                           const std::string& asked) {
    // An unknown scene returns before the pending slot is touched, so an earlier valid request
    // still goes ahead.
    if (!entry) {
        log_.error(notInBuild(asked));
        return;
    }
    trace_.emit("scene_requested", {{"scene", entry->name}, {"async", operation != nullptr}});
    // The latest request of a frame wins, as each load replaces the whole scene.
    pending_ = Request{entry, std::move(operation)};
}

void SceneManager::endOfFrame(Host& host) {
    if (!pending_) return;
    // From 0, progress goes 0.3, 0.6, 0.9 over three calls, and the fourth does the load; a
    // request without an operation loads on the first call.
    if (pending_->operation && pending_->operation->progress_ < kAsyncPreparedProgress) {
        pending_->operation->progress_ =
            std::min(kAsyncPreparedProgress, pending_->operation->progress_ + kAsyncProgressPerFrame);
        return;
    }
    // Taken out of the slot before loading, so a request made while the scene is being built is
    // kept for a later call instead of being cleared.
    Request due = std::move(*pending_);
    pending_.reset();
    loadNow(host, *due.entry);
    if (due.operation) {
        due.operation->progress_ = 1.0f;
        due.operation->done_ = true;
    }
}

bool SceneManager::loadNow(Host& host, const SceneEntry& entry) {
    host.unloadScene();
    // Set before the build, so code run by the builder already finds the new scene active.
    active_ = &entry;
    ++loadsCompleted_;
    trace_.emit("scene_loaded", {{"scene", entry.name}, {"build_index", entry.buildIndex}});
    host.buildScene(entry.build);
    return true;
}

}  // namespace fw
