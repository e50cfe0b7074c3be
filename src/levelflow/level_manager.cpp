/*
 * Runs a level stage by stage and reports how it ends. Start shows the first stage, fills the
 * panels and places the player; task reports then arrive through StageDone or Done, which move
 * prefabcounter on and start NextPrefab to swap the stage objects. When the last stage is done or
 * the timer runs out, the game manager is asked for the success or failure pop-up. The manager has
 * to have claimed its instance before Start runs here, or the timer, texts and player position are
 * left untouched.
 */
#include "levelflow/level_manager.h"

#include <cmath>

#include <fmt/format.h>

#include "levelflow/interaction_game_manager.h"
#include "levelflow/level_start_up_extension.h"
#include "platform/core/scene_switches.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

using fw::setActive;

namespace {

constexpr const char* kPlayerPositionName = "PlayerPosition";
constexpr const char* kExpiredTime = "00:00";
constexpr const char* kOutOfTime = "The clock ran out.";

// The instruction text sits on child 0 of the start and instruction panels.
void setInstructionText(const fw::Ref<fw::GameObject>& panel, const std::string& text) {
    const fw::GameObject* target = panel.get();
    if (!target || target->childCount() == 0) return;
    // The true argument includes hidden objects in the search, which matters because the text is
    // written before the start panel is shown.
    if (fw::Text* label = target->child(0)->getComponentInChildren<fw::Text>(true)) label->setText(text);
}

}  // namespace

void LevelManager::describe(fw::Registry<LevelManager>& r) {
    r.field("actionPrefabs", &LevelManager::actionPrefabs);
    r.field("prefabcounter", &LevelManager::prefabcounter);
    r.field("time", &LevelManager::time);
    r.field("useTime", &LevelManager::useTime);
    r.field("instructions", &LevelManager::instructions);
    r.field("startWait", &LevelManager::startWait);
    r.field("useStartUpExtension", &LevelManager::useStartUpExtension);
    r.field("doCameraRefresh", &LevelManager::doCameraRefresh);
    r.field("rotateCameraOnLevelFinish", &LevelManager::rotateCameraOnLevelFinish);
    r.operation("Done", &LevelManager::Done);
    r.operation("levelFailed", &LevelManager::levelFailed);
    r.operation("ImdiatelevelFail", &LevelManager::ImdiatelevelFail);
    r.operation("PauseTime", &LevelManager::PauseTime);
    r.operation("setInstructions", &LevelManager::setInstructions);
}

void LevelManager::Start() {
    showFirstStage();
    if (useStartUpExtension) {
        if (LevelStartUpExtension* extension = getComponent<LevelStartUpExtension>())
            extension->StartUpExtension();
    }
    InteractionGameManager* manager = InteractionGameManager::instance.get();
    if (!manager) return;
    bindTimer();
    writeInstructions();
    manager->ShowStartPopUp(startWait);
    placePlayer();
    // currentLevel is levelId + 1, so this is the level stored with index 2.
    if (manager->currentLevel == 3) manager->ShowRateUsPopUp();
}

// Positions, not orders, pick the object: the order only says whether the stage exists.
void LevelManager::showFirstStage() {
    for (const ActionPrefabContainer& entry : actionPrefabs) {
        // If no entry has this order, no stage is shown and nothing is logged; the error below
        // covers a matching order whose position has no object.
        if (entry.order != prefabcounter) continue;
        if (fw::GameObject* stage = stageAt(prefabcounter)) {
            stage->SetActive(true);
        } else {
            world().log().error("Prefab Number " + std::to_string(prefabcounter) +
                                " has not been assign. at " + gameObject().name);
        }
    }
}

// Uses the instance without testing it, as writeInstructions and placePlayer do, so these three
// may run only after the check in Start.
void LevelManager::bindTimer() {
    const fw::GameObject* panel = InteractionGameManager::instance->timePanel.get();
    if (!panel) return;
    if (panel->childCount() > 1) m_TimeText = panel->child(1)->getComponent<fw::Text>();
    setActive(InteractionGameManager::instance->timePanel, useTime);
}

void LevelManager::writeInstructions() const {
    const InteractionGameManager& manager = *InteractionGameManager::instance;
    setInstructionText(manager.startPanel, instructions);
    setInstructionText(manager.infoPanel, instructions);
}

// A level object without its start position is an authoring error: the player stays where it is.
void LevelManager::placePlayer() const {
    fw::GameObject* player = InteractionGameManager::instance->player.get();
    const fw::GameObject* start = gameObject().findChild(kPlayerPositionName);
    if (!start) {
        world().log().error("No PlayerPosition child under level object " + gameObject().name + ".");
        return;
    }
    if (!player) return;
    player->transform.setPosition(start->transform.position());
    player->transform.setRotation(start->transform.rotation());
}

void LevelManager::Update() {
    if (useTime) countDown();
}

// The frame that crosses zero only shows the expired text; the failure follows on the next counted
// frame. A level whose time starts at 0 or less fails on its first counted frame.
void LevelManager::countDown() {
    if (time > 0) {
        time -= world().time().deltaTime();
        if (time <= 0) {
            showTime(kExpiredTime);
            return;
        }
        // With 125.4 seconds left, minutes is 2 and seconds is the floor of 5.4, so the label
        // reads 2:05.
        const int minutes = static_cast<int>(std::floor(time / 60));
        const int seconds = static_cast<int>(std::floor(time - 60.0f * static_cast<float>(minutes)));
        showTime(fmt::format("{}:{:02}", minutes, seconds));
        return;
    }
    showTime(kExpiredTime);
    if (expiryReported_) return;
    // time stays at or below zero and Update keeps coming here, so without this flag the failure
    // would be requested again on each frame.
    expiryReported_ = true;
    if (InteractionGameManager* manager = InteractionGameManager::instance.get())
        manager->ShowLossReason(kOutOfTime);
    levelFailed();
}

void LevelManager::showTime(const std::string& text) const {
    if (fw::Text* label = m_TimeText.get()) label->setText(text);
}

void LevelManager::Done() {
    InteractionGameManager* manager = InteractionGameManager::instance.get();
    const int stages = static_cast<int>(actionPrefabs.size());
    // With three stages, counters 0 and 1 move on and counter 2 ends the level. An empty list
    // counts as finished at the first call.
    if (prefabcounter + 1 >= stages) {
        if (!manager) return;
        if (rotateCameraOnLevelFinish) manager->StartCameraRotation();
        manager->ShowSuccessPopUp();
        return;
    }
    // The counter moves at once although the objects swap later, so a late report from the old
    // stage no longer matches it in StageDone. The change-over starts only if an entry carries the
    // new order.
    ++prefabcounter;
    for (const ActionPrefabContainer& entry : actionPrefabs)
        if (entry.order == prefabcounter) StartCoroutine(NextPrefab());
}

void LevelManager::StageDone(const fw::Component& task) {
    const int stage = stageHolding(task.gameObject());
    if (stage < 0) {
        Done();
        return;
    }
    // The first test drops reports from stages that are not current. On the last stage Done leaves
    // the counter where it is, so the second test is what stops a repeated report from requesting
    // success again.
    if (stage != prefabcounter || stage == reportedStage_) return;
    reportedStage_ = stage;
    Done();
}

// Reads the counter at each step, so a Done during the change-over moves both ends of it.
fw::Routine LevelManager::NextPrefab() {
    co_await fw::wait_seconds(1.0f);
    // The old stage goes off after one second and the new one comes on after two, with neither
    // shown in between.
    setStageActive(prefabcounter - 1, false);
    co_await fw::wait_seconds(1.0f);
    setStageActive(prefabcounter, true);
    if (!doCameraRefresh) co_return;
    if (InteractionGameManager* manager = InteractionGameManager::instance.get()) manager->CameraDelay();
}

void LevelManager::levelFailed() {
    InteractionGameManager* manager = InteractionGameManager::instance.get();
    if (!manager) return;
    if (rotateCameraOnLevelFinish) manager->StartCameraRotation();
    manager->ShowFailedPopUp();
}

// Kept apart from levelFailed for the scenes that bind it; the failure is the same.
void LevelManager::ImdiatelevelFail() {
    levelFailed();
}

void LevelManager::PauseTime(bool pause) {
    // useTime doubles as the running switch, so the remaining time is kept during a pause.
    // PauseTime(false) turns the timer on even in a level that began without one.
    useTime = !pause;
    if (const InteractionGameManager* manager = InteractionGameManager::instance.get())
        setActive(manager->timePanel, !pause);
}

void LevelManager::setInstructions(const std::string& info) {
    if (info.empty()) return;
    if (const InteractionGameManager* manager = InteractionGameManager::instance.get())
        setInstructionText(manager->infoPanel, info);
}

fw::GameObject* LevelManager::stageAt(int position) const {
    if (position < 0 || position >= static_cast<int>(actionPrefabs.size())) return nullptr;
    return actionPrefabs[static_cast<std::size_t>(position)].prefab.get();
}

int LevelManager::stageHolding(const fw::GameObject& object) const {
    // Starts at the object itself and climbs through its parents, so the nearest enclosing stage
    // wins. Entries without a prefab cannot match, since node is not null here.
    for (const fw::GameObject* node = &object; node; node = node->parent()) {
        for (std::size_t i = 0; i < actionPrefabs.size(); ++i)
            if (actionPrefabs[i].prefab.get() == node) return static_cast<int>(i);
    }
    return -1;
}

void LevelManager::setStageActive(int position, bool active) const {
    if (fw::GameObject* stage = stageAt(position)) stage->SetActive(active);
}
