#include "race_trial.h"

#include "autoplay_bot.h"
#include "game_session.h"
#include "levelflow/interaction_game_manager.h"
#include "platform/settings/settings_store.h"
#include "race/finish_line.h"
#include "race/player_way_point_manager.h"
#include "race/tap_player_controller.h"

namespace {

// What a trial watches in its world: the running level's finish line and the player's beast.
class RaceWatch {
public:
    explicit RaceWatch(fw::World& world) : world_(world) {}

    // After each frame: records the release and the crossings; true once the race is decided.
    bool decided(RaceTrial::Result& result) {
        const auto current = world_.makeCurrent();
        const InteractionGameManager* manager = InteractionGameManager::instance.get();
        if (!manager || !manager->cLevelHolder) return false;
        const float now = world_.time().time();
        const FinishLine* finish = finishLine(*manager);
        watchBeast(manager->player.get());
        const PlayerWayPointManager* swimmer = swimmer_.get();
        const TapPlayerController* taps = taps_.get();
        if (!releasedAt_ && swimmer && swimmer->enabled()) releasedAt_ = now;
        if (!finish || !releasedAt_) return false;
        result.hits = taps ? taps->count : 0;
        if (finish->AIFirst && !result.rivalTime) result.rivalTime = now - *releasedAt_;
        if (finish->first) {
            result.outcome = RaceTrial::Outcome::Won;
            result.finishTime = now - *releasedAt_;
            return true;
        }
        // A loss is concluded when the beast crosses after a rival, is hit a fourth time, or the clock runs
        // out.
        if (manager->levelConcluded) {
            result.outcome = RaceTrial::Outcome::Lost;
            if (result.hits >= TapPlayerController::kHitsToFail) {
                result.lossReason = "four collisions";
            } else if (finish->AIFirst) {
                result.lossReason = "a rival crossed first";
                result.finishTime = now - *releasedAt_;
            } else {
                result.lossReason = "the clock";
            }
            return true;
        }
        return false;
    }

private:
    const FinishLine* finishLine(const InteractionGameManager& manager) {
        if (!finish_) {
            fw::GameObject* level = manager.cLevelHolder->levelObject.get();
            if (level) finish_ = level->getComponentInChildren<FinishLine>(true);
        }
        return finish_.get();
    }

    // The beast's swimmer and tap counter, looked up again only when the level's beast changes or lacked
    // them.
    void watchBeast(fw::GameObject* beast) {
        if (beast == beast_.get() && swimmer_ && taps_) return;
        beast_ = beast;
        swimmer_ = beast ? beast->getComponent<PlayerWayPointManager>() : nullptr;
        taps_ = beast ? beast->getComponent<TapPlayerController>() : nullptr;
    }

    fw::World& world_;
    fw::Ref<FinishLine> finish_;
    fw::Ref<fw::GameObject> beast_;
    fw::Ref<PlayerWayPointManager> swimmer_;
    fw::Ref<TapPlayerController> taps_;
    std::optional<float> releasedAt_;
};

}  // namespace

RaceTrial::Result RaceTrial::run(const fw::ContentLibrary& content, const Setup& setup) {
    Result result;
    result.setup = setup;
    auto settings = fw::SettingsStore::inMemory();
    settings->setInt("Level", setup.level - 1);
    settings->setInt("SavedQuest", setup.level - 1);
    GameSession session(content, std::move(settings), kFps);
    if (session.enter(kRaceScene)) return result;

    AutoplayBot::Settings play;
    // A bot that never taps: an interval longer than any race.
    play.tapInterval = setup.tapInterval > 0.0 ? setup.tapInterval : 2 * kLongestRace;
    play.swipes = setup.swipes;
    play.paced = setup.paced;
    AutoplayBot bot(session.world(), play, [](const std::string&) {});
    RaceWatch watch(session.world());
    while (session.world().time().time() < kLongestRace && session.runTime() < 2 * kLongestRace) {
        bot.beforeFrame(session.runTime());
        session.step();
        if (watch.decided(result)) break;
    }
    return result;
}
