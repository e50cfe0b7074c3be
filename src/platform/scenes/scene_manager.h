#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class World;
class Log;
class Trace;

// Progress of an asynchronous scene load: progress climbs towards 0.9 while the scene is prepared,
// then the scene is activated at the end of a frame and the operation reads 1 and done.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
};

// The scenes of the build, by name and build index, and the loads requested during a frame. Loads
// take effect at the end of the frame that asked for them (asynchronous ones a few frames later).
class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    struct SceneEntry {
        std::string name;
        int buildIndex = 0;
        Builder build;
    };

    SceneManager(Log& log, const Trace& trace) : log_(log), trace_(trace) {}

    // A name already in the build keeps its place and takes the new build index and builder (content
    // read again while the game runs).
    void add(std::string name, int buildIndex, Builder build);
    const std::deque<SceneEntry>& scenes() const { return scenes_; }
    // Exact name first, then the same name in another letter case.
    const SceneEntry* find(std::string_view name) const;
    const SceneEntry* find(int buildIndex) const;

    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    int activeSceneIndex() const { return active_ ? active_->buildIndex : -1; }
    std::string activeSceneName() const { return active_ ? active_->name : std::string(); }
    static std::string notInBuild(std::string_view asked);
    int loadsCompleted() const { return loadsCompleted_; }

    // What a load needs from the world whose scenes these are; the world implements it privately.
    class Host {
    public:
        virtual void unloadScene() = 0;  // every object but the survivors of loads
        virtual void buildScene(const Builder& build) = 0;

    protected:
        ~Host() = default;
    };

    // Engine side, at the end of each frame: advances asynchronous loads and carries out the one due.
    void endOfFrame(Host& host);
    // Loads a scene at once (used to enter the first scene).
    bool loadNow(Host& host, const SceneEntry& entry);

private:
    struct Request {
        const SceneEntry* entry;
        std::shared_ptr<AsyncOperation> operation;  // none for a synchronous load
    };

    void request(const SceneEntry* entry, std::shared_ptr<AsyncOperation> operation,
                 const std::string& asked);

    Log& log_;
    const Trace& trace_;
    std::deque<SceneEntry> scenes_;  // stable addresses: a pending load points at its entry
    const SceneEntry* active_ = nullptr;
    std::optional<Request> pending_;
    int loadsCompleted_ = 0;
};

}  // namespace fw
