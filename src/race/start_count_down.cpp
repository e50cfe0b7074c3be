/*
 * Runs the start of the race as one timed sequence. Start hides the controls, adds the player's
 * beast to the participants, gives it its course and collects the splashes. The first Update then
 * launches the countdown coroutine, which writes the count, plays the sounds and ends in
 * releaseSwimmers. That last step enables the movement components, brings up controls and splashes
 * and reports the stage to the LevelManager above.
 */
#include "race/start_count_down.h"

#include <string>

#include "frontend/gameplay.h"
#include "levelflow/level_manager.h"
#include "platform/core/scene_switches.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"
#include "race/multiple_players_controller.h"
#include "race/my_way_point_manager.h"
#include "race/opponent_ai.h"
#include "race/player_way_point_manager.h"
#include "race/tap_player_controller.h"

using fw::setActive;

namespace {

// Enables a swimmer's movement and, if present, the component that goes with it. False means the
// swimmer has no such movement, which lets the caller try the other pair.
template <class Movement, class Companion>
bool releaseWith(const fw::GameObject& swimmer) {
    Movement* movement = swimmer.getComponent<Movement>();
    if (!movement) return false;
    movement->setEnabled(true);
    if (Companion* companion = swimmer.getComponent<Companion>()) companion->setEnabled(true);
    return true;
}

// The shark player's splash sits under its first child, like its model.
fw::GameObject* splashOf(const fw::GameObject& participant) {
    const bool sharkPlayer = gameplay::playercount == 0 && participant.tag == "Player";
    const fw::GameObject* searchRoot = sharkPlayer ? participant.child(0) : &participant;
    const fw::ParticleSystem* splash =
        searchRoot ? searchRoot->getComponentInChildren<fw::ParticleSystem>(true) : nullptr;
    return splash ? &splash->gameObject() : nullptr;
}

}  // namespace

void StartCountDown::describe(fw::Registry<StartCountDown>& r) {
    using S = StartCountDown;
    r.tags({"Player"});
    r.field("m_RacePanel", &S::m_RacePanel);
    r.field("swimPanel", &S::swimPanel);
    r.field("speedPanel", &S::speedPanel);
    r.field("tapButtons", &S::tapButtons);
    r.field("countSound", &S::countSound);
    r.field("countDown", &S::countDown);
    r.field("participants", &S::participants);
    r.field("splashParticles", &S::splashParticles);
    r.field("playerWayPoint", &S::playerWayPoint);
    r.field("audioSorce", &S::audioSorce);
    r.field("called", &S::called);
    r.operation("StartRace", &S::StartRace);
}

// ---- Preparing the start ----

void StartCountDown::Start() {
    showControls(false);
    // This must run before the two lookups below: givePlayerItsCourse takes the last participant
    // as the player, and findSplashes makes one entry per participant.
    joinPlayer();
    if (const fw::GameObject* panel = m_RacePanel.get()) audioSorce = panel->getComponent<fw::AudioSource>();
    if (fw::AudioSource* source = audioSorce.get()) source->setEnabled(true);
    givePlayerItsCourse();
    findSplashes();
    showSplashes(false);
}

void StartCountDown::showControls(bool shown) const {
    setActive(swimPanel, shown);
    // At most the first two tap buttons are switched; a shorter list is fine.
    for (std::size_t i = 0; i < tapButtons.size() && i < 2; ++i) setActive(tapButtons[i], shown);
}

void StartCountDown::joinPlayer() {
    MultiplePlayersController* beasts = MultiplePlayersController::ofGameManager();
    // An entry is added even when there is no player, so participants is never empty afterwards
    // and back() cannot return a computer beast by mistake.
    participants.emplace_back(beasts ? beasts->getCurrentPlayer() : nullptr);
}

void StartCountDown::givePlayerItsCourse() const {
    const fw::GameObject* player = participants.back().get();
    if (PlayerWayPointManager* movement = player ? player->getComponent<PlayerWayPointManager>() : nullptr)
        movement->waypoint = playerWayPoint;
}

// Same index as the participants; a participant without a splash keeps an empty entry.
void StartCountDown::findSplashes() {
    splashParticles.clear();
    for (const fw::Ref<fw::GameObject>& participant : participants) {
        const fw::GameObject* swimmer = participant.get();
        splashParticles.emplace_back(swimmer ? splashOf(*swimmer) : nullptr);
    }
}

void StartCountDown::showSplashes(bool shown) const {
    for (const fw::Ref<fw::GameObject>& splash : splashParticles) setActive(splash, shown);
}

// ---- The countdown ----

void StartCountDown::Update() {
    if (!called) StartRace();
}

void StartCountDown::StartRace() {
    StartCoroutine(CountDownSequence());
}

fw::Routine StartCountDown::CountDownSequence() {
    // Set ahead of the first wait, so Update does not launch another sequence on the frames that
    // follow.
    called = true;
    co_await fw::wait_seconds(kFirstWait);
    // The text is written while the panel is still hidden, so the panel opens with the right
    // number. With the default count of 3 that happens after 4 seconds and the swimmers are
    // released after 9.5: 4, then three steps of 1.5, then 1.
    writeCount(std::to_string(countDown));
    setActive(m_RacePanel, true);
    while (countDown > 0) {
        co_await fw::wait_seconds(kCountStep);
        --countDown;
        // Reaching 2 plays element 1 and reaching 1 plays element 2. Reaching 0 plays nothing
        // here, because "Start" and element 3 follow right after the loop, with no wait between,
        // and replace the "0".
        if (countDown >= 1 && countDown <= 3) playCount(3 - countDown);
        writeCount(std::to_string(countDown));
    }
    playCount(3);
    writeCount("Start");
    co_await fw::wait_seconds(kStartShown);
    releaseSwimmers();
}

void StartCountDown::playCount(int element) const {
    fw::AudioSource* source = audioSorce.get();
    if (!source || element < 0 || element >= static_cast<int>(countSound.size())) return;
    source->PlayOneShot(countSound[static_cast<std::size_t>(element)]);
}

void StartCountDown::writeCount(const std::string& text) const {
    const fw::GameObject* panel = m_RacePanel.get();
    // Inactive children are searched too, since the first count is written before the panel is
    // shown.
    if (fw::Text* label = panel ? panel->getComponentInChildren<fw::Text>(true) : nullptr)
        label->setText(text);
}

// Every swimmer starts in the same step; a participant with neither follower is left alone.
void StartCountDown::releaseSwimmers() const {
    if (fw::AudioSource* source = audioSorce.get()) source->setEnabled(false);
    setActive(m_RacePanel, false);
    showControls(true);
    for (const fw::Ref<fw::GameObject>& participant : participants) {
        const fw::GameObject* swimmer = participant.get();
        if (!swimmer) continue;
        // The player's pair is tried first, and the computer beast's pair only when that finds no
        // movement.
        if (!releaseWith<PlayerWayPointManager, TapPlayerController>(*swimmer))
            releaseWith<MyWayPointManager, OpponentAI>(*swimmer);
    }
    showSplashes(true);
    setActive(speedPanel, true);
    // Reported last, once swimmers, controls and panels are all switched over. Without a
    // LevelManager among the parents the race still starts.
    if (LevelManager* level = getComponentInParent<LevelManager>()) level->StageDone(*this);
}
