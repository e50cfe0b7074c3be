/*
 * Shows and hides the level's panels, plays their animation states, and freezes or resumes the
 * game through the time scale. Methods called from outside act at once and leave anything that
 * needs a wait to a coroutine on the owner. Success and failure raise levelConcluded when
 * requested, before their panel appears, so a camera hold still waiting does not bring the chase
 * camera back. Pausing remembers the scale it found, so it can be laid over a pop-up that has
 * already frozen the game.
 */
#include "levelflow/level_pop_ups.h"

#include "frontend/ids.h"
#include "levelflow/ad_schedule.h"
#include "levelflow/level_camera.h"
#include "levelflow/level_sounds.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_switches.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

using fw::setActive;

namespace {

constexpr const char* kFailOrSkipKey = "failOrSkip";

// A panel's animation controller is the first one anywhere in its hierarchy, shown or not.
void playPanelState(const fw::Ref<fw::GameObject>& panel, const char* state) {
    const fw::GameObject* target = panel.get();
    if (!target) return;
    if (fw::Animator* animator = target->getComponentInChildren<fw::Animator>(true)) animator->Play(state);
}

fw::Text* firstText(const fw::Ref<fw::GameObject>& panel) {
    const fw::GameObject* target = panel.get();
    return target ? target->getComponentInChildren<fw::Text>(true) : nullptr;
}

void setText(const fw::Ref<fw::Text>& label, const std::string& text) {
    if (fw::Text* target = label.get()) target->setText(text);
}

}  // namespace

void LevelPopUps::setTimeScale(float scale) const {
    owner_.world().time().setTimeScale(scale);
}

// Has to run before setInstructions and setStartInfo, which do nothing while their label is unset.
void LevelPopUps::bindTexts() {
    panels_.infoText = firstText(panels_.infoPanel);
    panels_.startText = firstText(panels_.startPanel);
}

// ---- Start and instruction pop-ups ----

void LevelPopUps::showStart(float wait) {
    setActive(panels_.blackScreen, false);
    owner_.StartCoroutine(StartSequence(wait));
}

fw::Routine LevelPopUps::StartSequence(float wait) {
    co_await fw::wait_seconds(wait);
    setActive(panels_.startPanel, true);
    playPanelState(panels_.startPanel, "start");
    // Noted once the panel is up, so only a confirmation during the next second counts: 0 noted
    // here and 1 found afterwards means the player was quicker.
    const int confirmedBefore = startConfirmations_;
    co_await fw::wait_seconds(1.0f);
    // A player quick enough to confirm within that second has already resumed play: pausing now
    // would freeze the game with no pop-up left to close.
    if (startConfirmations_ == confirmedBefore) setTimeScale(0.0f);
}

void LevelPopUps::confirmStart() {
    ++startConfirmations_;
    ads_.startConfirmed();
    sounds_.click();
    playPanelState(panels_.startPanel, "No");
    // Time has to run again for the one-second wait in HideStartPanel to pass.
    setTimeScale(1.0f);
    owner_.StartCoroutine(HideStartPanel());
}

fw::Routine LevelPopUps::HideStartPanel() {
    co_await fw::wait_seconds(1.0f);
    setActive(panels_.startPanel, false);
    setActive(panels_.infoButton, true);
}

void LevelPopUps::showInstructions() {
    setActive(panels_.infoPanel, true);
    playPanelState(panels_.infoPanel, "info");
    setActive(panels_.infoButton, false);
}

void LevelPopUps::hideInstructions() {
    playPanelState(panels_.infoPanel, "hideinfo");
    // The panel stays active for another second so that its hiding animation can be seen.
    owner_.StartCoroutine(HideInstructionPanel());
}

fw::Routine LevelPopUps::HideInstructionPanel() {
    co_await fw::wait_seconds(1.0f);
    setActive(panels_.infoPanel, false);
    setActive(panels_.infoButton, true);
}

void LevelPopUps::setInstructions(const std::string& text) {
    setText(panels_.infoText, text);
}

void LevelPopUps::setStartInfo(const std::string& text) {
    setText(panels_.startText, text);
}

// ---- Success and failure pop-ups ----

void LevelPopUps::showSuccess() {
    // Raised at the request, about five seconds before the panel, so the manager's Update can
    // start on the interstitial in the meantime.
    panels_.levelup = true;
    panels_.levelConcluded = true;
    owner_.StartCoroutine(SuccessSequence());
}

fw::Routine LevelPopUps::SuccessSequence() {
    setActive(panels_.infoPanel, false);
    co_await fw::wait_seconds(5.0f);
    sounds_.success();
    // Shown before its state plays, so the panel's first activation cannot reset the state.
    setActive(panels_.successPanel, true);
    playPanelState(panels_.successPanel, "success");
    setTimeScale(0.0f);
    // Also switches the chase camera back on, once the panel is up and the game is frozen.
    camera_.stopRotation();
}

void LevelPopUps::hideSuccess() {
    setActive(panels_.successPanel, false);
}

// The game runs again first, so a failure requested while paused still shows.
void LevelPopUps::showFailure(float wait) {
    setTimeScale(1.0f);
    panels_.levelConcluded = true;
    owner_.StartCoroutine(FailureSequence(wait));
}

// Failures alternate between the failure panel and the skip offer, across levels and runs.
fw::Routine LevelPopUps::FailureSequence(float wait) {
    co_await fw::wait_seconds(wait);
    sounds_.failure();
    fw::SettingsStore& settings = owner_.world().settings();
    // A stored 0 shows the failure panel and writes 1; the next failure reads 1, shows the skip
    // offer and writes 0. A negative value matches neither branch.
    const int failOrSkip = settings.getInt(kFailOrSkipKey);
    if (failOrSkip > 0) {
        setActive(panels_.skipPanel, true);
        settings.setInt(kFailOrSkipKey, 0);
        playPanelState(panels_.skipPanel, "fail");
    } else if (failOrSkip == 0) {
        setActive(panels_.failedPanel, true);
        settings.setInt(kFailOrSkipKey, 1);
        playPanelState(panels_.failedPanel, "fail");
    }
    camera_.stopRotation();
    setTimeScale(0.0f);
}

void LevelPopUps::skip() {
    sounds_.click();
    setActive(panels_.failedPanel, false);
    setTimeScale(0.0f);
}

void LevelPopUps::okDone() {
    sounds_.click();
    setTimeScale(1.0f);
    sounds_.ohNo();
}

// The skip itself arrives with the rewarded video's outcome (watchvideo).
void LevelPopUps::skipYes() {
    sounds_.click();
}

void LevelPopUps::skipNo() {
    sounds_.click();
    // Both scale changes fall within this one call, so the game is frozen again before another
    // frame runs.
    setTimeScale(1.0f);
    setActive(panels_.skipPanel, false);
    setActive(panels_.failedPanel, true);
    setTimeScale(0.0f);
}

fw::Routine LevelPopUps::doneok() {
    sounds_.click();
    co_await fw::wait_seconds(2.0f);
    setTimeScale(0.0f);
}

fw::Routine LevelPopUps::NotSkipping() {
    co_await fw::wait_seconds(1.0f);
    setActive(panels_.skipPanel, false);
    setActive(panels_.failedPanel, true);
    playPanelState(panels_.failedPanel, "fail");
    co_await fw::wait_seconds(1.0f);
    setTimeScale(0.0f);
}

// ---- Rate-us pop-up and pause menu ----

void LevelPopUps::showRateUs() {
    owner_.StartCoroutine(RateUsSequence());
}

fw::Routine LevelPopUps::RateUsSequence() {
    co_await fw::wait_seconds(8.0f);
    // The test covers the whole hierarchy, so a panel hidden through its parent counts as closed.
    if (fw::activeInHierarchy(panels_.infoPanel)) hideInstructions();
    setActive(panels_.rateusPanel, true);
    setTimeScale(0.0f);
}

void LevelPopUps::rateUs() {
    sounds_.click();
    // On Android the market scheme opens the store app at the page of the given package.
    owner_.world().application().OpenURL(std::string("market://details?id=") + ids::PACKAGE_NAME);
    setActive(panels_.rateusPanel, false);
    setTimeScale(1.0f);
}

void LevelPopUps::later() {
    sounds_.click();
    setTimeScale(1.0f);
    setActive(panels_.rateusPanel, false);
}

void LevelPopUps::pause() {
    sounds_.click();
    holdPaused();
}

void LevelPopUps::holdPaused() {
    const fw::GameObject* menu = panels_.pausePanel.get();
    // Saved only while the menu is not yet active. A held back key calls this on each frame, and a
    // second save would store the 0 set below, leaving resume with nothing to restore.
    if (!(menu && menu->activeSelf())) scaleBeforePause_ = owner_.world().time().timeScale();
    setActive(panels_.pausePanel, true);
    setTimeScale(0.0f);
}

void LevelPopUps::resume() {
    sounds_.click();
    // Restores the saved scale and not a fixed 1: pausing during play saves 1 and the game runs
    // on, while pausing over a frozen success panel saves 0 and it stays frozen.
    setTimeScale(scaleBeforePause_);
    playPanelState(panels_.pausePanel, "Resume");
    setActive(panels_.pausePanel, false);
    owner_.StartCoroutine(HidePausePanel());
}

fw::Routine LevelPopUps::HidePausePanel() {
    co_await fw::wait_seconds(1.0f);
    setActive(panels_.pausePanel, false);
}
