#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/world/world.h"

namespace fw {
class ContentLibrary;
class SettingsStore;
}  // namespace fw

// One headless playing of the game: a world holding the content's scenes and the given settings store,
// stepped frame by frame at a fixed frame time, so every run with the same inputs plays the same.
class GameSession {
public:
    GameSession(const fw::ContentLibrary& content, std::unique_ptr<fw::SettingsStore> settings, float fps);
    ~GameSession();

    fw::World& world() { return world_; }
    const fw::ContentLibrary& content() const { return *content_; }
    // Plays on with content read again: the build's scenes are made from it from now on, and the
    // scene on show is loaded again from it at once. The content replaced is kept while the world
    // lives, since objects that outlive loads may still use its assets.
    void reloadWith(std::unique_ptr<const fw::ContentLibrary> content);
    // Chooses the first scene: a scene of the build by name or by its file ("scenes/main_menu.json",
    // also as a path to the file), or the launch scene (build index 0) when empty. Returns what is
    // wrong when the build has no such scene.
    std::optional<std::string> choose(const std::string& scene);
    // A run that starts past the launch scene gets the launch scene's objects that live across loads
    // (the ad bridge), as launching and playing on would have left them; the launch scene's other
    // objects are gone again before the first scene is entered.
    void setUpAcrossLoads();
    // Enters the chosen scene.
    void enter();
    // All three at once, for runs that record nothing of the start.
    std::optional<std::string> enter(const std::string& scene);
    // One frame of the fixed frame time.
    void step();
    // One frame of a measured length (the window's real frame time).
    void step(double seconds);
    // A frame of a measured length in which the game stands still (a window held upright): the run's
    // time goes on and the world's does not; what was fed to the input meanwhile is let go unseen.
    void standStill(double seconds);
    // Seconds of run so far (the frames' lengths added up), unaffected by the game's time scale.
    double runTime() const { return runTime_; }
    long frames() const { return frames_; }

private:
    const fw::SceneManager::SceneEntry* sceneFiled(const std::string& file);

    const fw::ContentLibrary* content_;
    std::vector<std::unique_ptr<const fw::ContentLibrary>> reloaded_;  // outlive the world's objects
    fw::World world_;
    const fw::SceneManager::SceneEntry* chosen_ = nullptr;
    double fps_;
    long frames_ = 0;
    double runTime_ = 0.0;
};
