/*
 * Plays one run of the game on top of a world. The constructor gives the world its component types
 * and the content's scenes, choose() picks a scene entry without loading it, and enter() loads it.
 * The enter() that takes a name chains choose(), setUpAcrossLoads() and enter(), in that order
 * because the last two read the entry that choose() stored. From then on each step moves the world
 * and the run's clock together, while standStill() moves the clock alone.
 */
#include "game_session.h"

#include <filesystem>

#include "game_types.h"
#include "platform/content/content_error.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"

GameSession::GameSession(const fw::ContentLibrary& content, std::unique_ptr<fw::SettingsStore> settings,
                         float fps)
    : content_(&content), world_(std::move(settings)), fps_(fps) {
    world_.setTypes(&gameTypes());
    content.registerScenes(world_.scenes());
}

std::optional<std::string> GameSession::choose(const std::string& scene) {
    const fw::SceneManager& scenes = world_.scenes();
    // A scene's name wins over a file, and a file of the build wins over a loose one, which is
    // registered with the world on the spot.
    const fw::SceneManager::SceneEntry* entry = scene.empty() ? scenes.find(0) : scenes.find(scene);
    if (!entry && !scene.empty()) entry = sceneFiled(scene);
    if (!entry && !scene.empty() && std::filesystem::is_regular_file(scene)) {
        try {
            entry = scenes.find(content_->registerSceneFile(scene, world_.scenes()));
        } catch (const fw::ContentError& faults) {
            return "the scene file " + scene + " has faults:\n" + faults.what();
        }
    }
    if (!entry) {
        std::string known;
        for (const auto& candidate : scenes.scenes()) known += (known.empty() ? "" : ", ") + candidate.name;
        const std::string asked = scene.empty() ? "launch scene (build index 0)"
                                                : "scene or scene file \"" + scene + "\" in its build";
        return "the content has no " + asked + "; its scenes: " + (known.empty() ? "none" : known);
    }
    // Stored only on success, so a failed choice leaves an earlier one in place.
    chosen_ = entry;
    return std::nullopt;
}

GameSession::~GameSession() = default;

void GameSession::reloadWith(std::unique_ptr<const fw::ContentLibrary> content) {
    // The address is taken before the move empties content, and it stays good when the vector
    // grows, since only the owning pointers move.
    content_ = content.get();
    reloaded_.push_back(std::move(content));
    content_->registerScenes(world_.scenes());
    const std::string showing = world_.scenes().activeSceneName();
    if (!showing.empty()) world_.loadSceneNow(showing);
}

void GameSession::setUpAcrossLoads() {
    const fw::SceneManager::SceneEntry* launch = world_.scenes().find(0);
    if (launch && chosen_ && launch != chosen_) world_.loadSceneNow(launch->name);
}

void GameSession::enter() {
    if (chosen_) world_.loadSceneNow(chosen_->name);
}

std::optional<std::string> GameSession::enter(const std::string& scene) {
    if (auto problem = choose(scene)) return problem;
    setUpAcrossLoads();
    enter();
    return std::nullopt;
}

// The build scene made from a scene file, named relative to the content folder or as a path to it.
const fw::SceneManager::SceneEntry* GameSession::sceneFiled(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(content_->directory(), ec);
    const fs::path asPath = fs::exists(file, ec) ? fs::weakly_canonical(file, ec) : root / file;
    const std::string relative = asPath.lexically_normal().lexically_relative(root).generic_string();
    for (const auto& entry : content_->buildList())
        if (entry.file == relative) return world_.scenes().find(entry.name);
    return nullptr;
}

// At 50 frames per second a step is 0.02 s, and after 150 frames the run time is 150 / 50 = 3 s.
void GameSession::step() {
    world_.step(static_cast<float>(1.0 / fps_));
    ++frames_;
    // Counted, not summed, so fixed-rate runs keep exact times.
    runTime_ = static_cast<double>(frames_) / fps_;
}

void GameSession::step(double seconds) {
    world_.step(static_cast<float>(seconds));
    ++frames_;
    runTime_ += seconds;
}

void GameSession::standStill(double seconds) {
    // frames_ is left alone, so a still frame adds to the run's time but not to its frame count.
    world_.input().beginFrame();
    runTime_ += seconds;
}
