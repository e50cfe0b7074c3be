/*
 * Plays levels without a window and reports which of them the bot finishes. run() loads the
 * content, levels() lists the levels of each build scene, playAll() shares them out among threads,
 * and play() takes one level through a session and an in-memory store of its own until the success
 * panel shows or the time is up. The threads share the content library, but each outcome has its
 * own slot, so the report keeps the order of the list whichever level ends first.
 */
#include "level_playtest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>

#include <fmt/format.h>

#include "autoplay_bot.h"
#include "game_session.h"
#include "game_types.h"
#include "level_start.h"
#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_manager.h"
#include "platform/content/content_error.h"
#include "platform/content/content_library.h"
#include "platform/core/scene_switches.h"
#include "platform/settings/settings_store.h"

namespace {

// The stage the level's sequencer is on, for a report of where play stuck.
std::string stageOf(const fw::GameObject* level) {
    const LevelManager* sequencer = level ? level->getComponent<LevelManager>() : nullptr;
    if (!sequencer) return "no stage (the level object has no LevelManager)";
    // The counter is zero-based: 2 with five stages reads as "stage 3 of 5". A counter outside the
    // list is not used as an index and reads as "unset".
    const int at = sequencer->prefabcounter;
    const auto& stages = sequencer->actionPrefabs;
    const fw::GameObject* stage =
        at >= 0 && at < static_cast<int>(stages.size()) ? stages[static_cast<std::size_t>(at)].prefab.get() : nullptr;
    return fmt::format("stage {} of {} ({})", at + 1, stages.size(), stage ? stage->path() : "unset");
}

}  // namespace

std::vector<LevelPlaytest::Level> LevelPlaytest::levels() const {
    std::vector<Level> found;
    for (const auto& entry : content_.buildList())
        for (const LevelStart::Listed& level : LevelStart::listedIn(content_, entry.name))
            found.push_back({entry.name, level.number, level.object});
    return found;
}

LevelPlaytest::Outcome LevelPlaytest::play(const Level& level) const {
    Outcome outcome;
    outcome.level = level;
    GameSession session(content_, fw::SettingsStore::inMemory(), kFps);
    // Written before the scene is entered, so the choice is already in the store when the scene
    // loads. The store counts levels from 0 and the list from 1, so level 3 is stored as 2.
    session.world().settings().setInt(InteractionGameManager::levelKey, level.number - 1);
    AutoplayBot bot(session.world(), {}, [](const std::string&) {});
    if (auto problem = session.enter(level.scene)) {
        outcome.stuck = *problem;
        return outcome;
    }
    fw::World& world = session.world();
    // The limit is in play time, not real time: 600 s at 50 frames per second is 30000 steps,
    // however fast the machine runs them.
    while (session.runTime() < kPlayLimitSeconds) {
        bot.beforeFrame(session.runTime());
        session.step();
        // The world is made current before the static game manager instance is read, as other
        // worlds may be playing on other threads.
        const auto current = world.makeCurrent();
        const InteractionGameManager* manager = InteractionGameManager::instance.get();
        if (manager && fw::activeInHierarchy(manager->successPanel)) {
            outcome.finished = true;
            break;
        }
    }
    outcome.seconds = session.runTime();
    if (!outcome.finished) {
        const std::string waiting = bot.waitingFor();
        outcome.stuck = "stuck in " + stageOf(world.findPath(level.object)) + ", the bot waiting for " +
                        (waiting.empty() ? "nothing (it was playing)" : waiting);
    }
    return outcome;
}

std::vector<LevelPlaytest::Outcome> LevelPlaytest::playAll(const std::vector<Level>& levels) const {
    // Sized in advance, so the threads write to separate elements and the vector never reallocates
    // under them.
    std::vector<Outcome> outcomes(levels.size());
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        // The atomic counter hands out each index once, so a thread done with a short level simply
        // takes the next one.
        for (std::size_t i = next++; i < levels.size(); i = next++) outcomes[i] = play(levels[i]);
    };
    // hardware_concurrency() may return 0, which becomes one thread, and eight cores with three
    // levels start three. The inner max keeps the upper bound from dropping below the lower one
    // when the list is empty.
    const std::size_t threads =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(levels.size(), 1));
    std::vector<std::thread> pool;
    for (std::size_t i = 0; i < threads; ++i) pool.emplace_back(worker);
    // The workers use this function's locals by reference, so they must all end before it returns.
    for (std::thread& thread : pool) thread.join();
    return outcomes;
}

int LevelPlaytest::run(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) {
    std::unique_ptr<fw::ContentLibrary> content;
    try {
        content = fw::ContentLibrary::load(contentDir, gameTypes());
    } catch (const fw::ContentError& error) {
        err << error.what() << '\n';
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    const LevelPlaytest playtest(*content);
    const std::vector<Outcome> outcomes = playtest.playAll(playtest.levels());
    int unfinished = 0;
    for (const Outcome& outcome : outcomes) {
        const std::string name = fmt::format("{} level {} ({})", outcome.level.scene, outcome.level.number,
                                             outcome.level.object);
        if (outcome.finished) {
            out << fmt::format("{}: finished in {:.1f} s of play\n", name, outcome.seconds);
        } else {
            ++unfinished;
            out << fmt::format("{}: not finished after {:.1f} s of play: {}\n", name, outcome.seconds,
                               outcome.stuck);
        }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << fmt::format("{} levels played in {:.1f} s, {} not finished\n", outcomes.size(), took, unfinished);
    // An empty list counts as a failure, so content without levels does not pass.
    return unfinished == 0 && !outcomes.empty() ? 0 : 1;
}
