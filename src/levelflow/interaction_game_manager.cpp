#include "levelflow/interaction_game_manager.h"

#include <array>

#include "ads/allads.h"
#include "frontend/ids.h"
#include "levelflow/cl_progress.h"
#include "levelflow/rotate_around_object.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/chase_camera.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace {

constexpr const char* kFailOrSkipKey = "failOrSkip";
constexpr const char* kTotalScoreKey = "TotalScore";
constexpr const char* kLevelSelectScene = "CrazyLevelScene";
constexpr int kCoinsPerLevel = 1000;
constexpr int kLastLevelThatAdvances = 8;  // index; from index 9 on the last level plays again
constexpr float kClickVolume = 0.8f;
constexpr float kPopUpSoundVolume = 0.7f;
constexpr float kOhNoVolume = 0.4f;

// Without a bridge in the scene (tests, tools) ad requests are simply not made.
void askBridge(void (Allads::*request)()) {
    if (Allads* bridge = Allads::instance.get()) (bridge->*request)();
}

void setActive(const fw::Ref<fw::GameObject>& object, bool active) {
    if (fw::GameObject* target = object.get()) target->SetActive(active);
}

bool activeInHierarchy(const fw::Ref<fw::GameObject>& object) {
    const fw::GameObject* target = object.get();
    return target && target->activeInHierarchy();
}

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

void InteractionGameManager::describe(fw::Registry<InteractionGameManager>& r) {
    using M = InteractionGameManager;
    r.field("player", &M::player);
    r.field("playerCamera", &M::playerCamera);
    r.field("playerJoyStick", &M::playerJoyStick);
    r.field("blackScreen", &M::blackScreen);
    r.field("levelType", &M::levelType);
    r.field("checkPoint", &M::checkPoint);
    r.field("successPanel", &M::successPanel);
    r.field("skipPanel", &M::skipPanel);
    r.field("failedPanel", &M::failedPanel);
    r.field("pausePanel", &M::pausePanel);
    r.field("startPanel", &M::startPanel);
    r.field("rateusPanel", &M::rateusPanel);
    r.field("infoPanel", &M::infoPanel);
    r.field("infoButton", &M::infoButton);
    r.field("timePanel", &M::timePanel);
    r.field("lossReasonLabels", &M::lossReasonLabels);
    r.field("ohno", &M::ohno);
    r.field("Click", &M::Click);
    r.field("FailAudio", &M::FailAudio);
    r.field("successAudio", &M::successAudio);
    r.field("levels", &M::levels);

    r.operation("StartNewLevel", &M::StartNewLevel);
    r.operation("updateLists", &M::updateLists);
    r.operation("gettotalBuildIncludedLevels", &M::gettotalBuildIncludedLevels);
    r.operation("gettotalBuildExcludedLevels", &M::gettotalBuildExcludedLevels);
    r.operation("getCheckPoint", &M::getCheckPoint);
    r.operation("LoadCheckPoint", &M::LoadCheckPoint);
    r.operation("SaveCheckPoint", &M::SaveCheckPoint);
    r.operation("MarkLevelCompleted", &M::MarkLevelCompleted);
    r.operation("Next", &M::Next);
    r.operation("SkipLevel", &M::SkipLevel);
    r.operation("Restart", &M::Restart);
    r.operation("Home", &M::Home);
    r.operation("DebugLevel", &M::DebugLevel);
    r.operation("PlayClickSound", &M::PlayClickSound);
    r.operation("Add1", &M::Add1);
    r.operation("Add2", &M::Add2);
    r.operation("Add3", &M::Add3);
    r.operation("Add4", &M::Add4);
    r.operation("Add5", &M::Add5);

    r.operation("ShowStartPopUp", &M::ShowStartPopUp);
    r.operation("startok", &M::startok);
    r.operation("ShowInstructnions", &M::ShowInstructnions);
    r.operation("HideInstructions", &M::HideInstructions);
    r.operation("setInstructions", &M::setInstructions);
    r.operation("setStartInfo", &M::setStartInfo);
    r.operation("ShowSuccessPopUp", &M::ShowSuccessPopUp);
    r.operation("aftersSuccess", &M::aftersSuccess);
    r.operation("ShowLossReason", &M::ShowLossReason);
    r.operation("ShowFailedPopUp", &M::ShowFailedPopUp);
    r.operation("ShowImdiateFailedPopUp", &M::ShowImdiateFailedPopUp);
    r.operation("skip", &M::skip);
    r.operation("okdone", &M::okdone);
    r.operation("SkipYesButton", &M::SkipYesButton);
    r.operation("skipno", &M::skipno);
    r.operation("ShowRateUsPopUp", &M::ShowRateUsPopUp);
    r.operation("Rateus", &M::Rateus);
    r.operation("later", &M::later);
    r.operation("PauseMenu", &M::PauseMenu);
    r.operation("Resume", &M::Resume);

    r.operation("StartCameraRotation", &M::StartCameraRotation);
    r.operation("StopCameraRotation", &M::StopCameraRotation);
    r.operation("CameraDelay", &M::CameraDelay);
    r.operation("ShowFadeOut", &M::ShowFadeOut);
}

// ---- Level choice ----

void InteractionGameManager::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(gameObject());
        return;
    }
    instance = this;
}

void InteractionGameManager::Start() {
    askBridge(&Allads::AdmobBannershow);
    world().application().setOrientation(fw::ScreenOrientation::LandscapeLeft);
    setTimeScale(1.0f);
    levelId = world().settings().getInt(levelKey);
    if (levels.empty()) {
        world().log().error("No Level Object found.");
    } else {
        partitionLevels();
        StartNewLevel();
    }
    infoText = firstText(infoPanel);
    startText = firstText(startPanel);
}

void InteractionGameManager::Update() {
    // Holding the back key keeps the game paused, whatever pop-up is showing.
    if (world().input().getKey(fw::KeyCode::Escape)) {
        setActive(pausePanel, true);
        setTimeScale(0.0f);
    }
    if (levelup) startSuccessInterstitial();
}

void InteractionGameManager::partitionLevels() {
    for (const LevelStatusHolder& entry : levels)
        (entry.excludedFromBuild() ? BuildExcludedLevels : BuildIncludedLevels).push_back(entry);
}

void InteractionGameManager::StartNewLevel() {
    currentLevel = levelId + 1;
    world().log().info(std::to_string(levelId) + " Level Loaded.");
    // The last entry with the number wins; without one the previous choice stands.
    for (const LevelStatusHolder& entry : BuildIncludedLevels)
        if (entry.number == currentLevel) cLevelHolder = entry;
    if (!cLevelHolder) {
        world().log().error("Level " + std::to_string(currentLevel) + " not Found.");
        return;
    }
    setActive(cLevelHolder->levelObject, true);
}

void InteractionGameManager::updateLists() {
    BuildIncludedLevels.clear();
    BuildExcludedLevels.clear();
    partitionLevels();
}

int InteractionGameManager::gettotalBuildIncludedLevels() {
    totalBuildIncludedLevels = static_cast<int>(BuildIncludedLevels.size());
    return totalBuildIncludedLevels;
}

int InteractionGameManager::gettotalBuildExcludedLevels() {
    totalBuildExcludedLevels = static_cast<int>(BuildExcludedLevels.size());
    return totalBuildExcludedLevels;
}

// ---- Check points ----

void InteractionGameManager::getCheckPoint() {
    fw::SettingsStore& settings = world().settings();
    if (!settings.hasKey(checkPoint)) settings.setInt(checkPoint, 0);
    levelId = settings.getInt(checkPoint);
}

void InteractionGameManager::LoadCheckPoint() {
    fw::SettingsStore& settings = world().settings();
    fw::Log& log = world().log();
    if (settings.hasKey(checkPoint)) {
        log.info("Check Point Found.");
        levelId = settings.getInt(checkPoint);
        log.info(std::to_string(levelId));
    } else {
        log.info("Check Point not found.");
        settings.setInt(checkPoint, 0);
        levelId = 0;
    }
    if (levels.empty()) {
        log.error("No Level Object found.");
        return;
    }
    partitionLevels();
    StartNewLevel();
}

void InteractionGameManager::SaveCheckPoint() {
    ++levelId;
    world().settings().setInt(checkPoint, levelId);
    world().log().info(std::to_string(levelId) + " Level Id saved.");
}

// ---- Progress and leaving the level ----

CLProgress* InteractionGameManager::progress() const {
    return getComponent<CLProgress>();
}

void InteractionGameManager::MarkLevelCompleted() {
    PlayClickSound();
    fw::SettingsStore& settings = world().settings();
    settings.setInt(levelKey, levelId);
    settings.setInt(kTotalScoreKey, settings.getInt(kTotalScoreKey) + kCoinsPerLevel);
    if (levelId <= kLastLevelThatAdvances) {
        if (CLProgress* levelProgress = progress()) levelProgress->updateLevel(levelKey, levelId);
    }
}

void InteractionGameManager::Next() {
    MarkLevelCompleted();
    world().scenes().LoadSceneAsync(kLevelSelectScene);
}

void InteractionGameManager::SkipLevel() {
    if (levelId > kLastLevelThatAdvances) {
        Home();
        return;
    }
    if (CLProgress* levelProgress = progress()) levelProgress->updateLevel(levelKey, levelId);
    world().scenes().LoadSceneAsync(kLevelSelectScene);
}

void InteractionGameManager::Restart() {
    askBridge(&Allads::Vendorads);
    setTimeScale(1.0f);
    PlayClickSound();
    world().scenes().LoadScene(world().scenes().activeSceneIndex());
}

void InteractionGameManager::Home() {
    askBridge(&Allads::AdmobBannerHide);
    PlayClickSound();
    setTimeScale(1.0f);
    world().scenes().LoadScene(0);
}

// The id is a level number; the next level scene plays its index.
void InteractionGameManager::DebugLevel(int id) {
    if (id < 0) return;
    levelId = id - 1;
    world().settings().setInt(levelKey, levelId);
    world().log().info("Level Saved with ID = " + std::to_string(levelId));
}

void InteractionGameManager::PlayClickSound() {
    playOneShot(Click, kClickVolume);
}

void InteractionGameManager::playOneShot(const fw::AudioClip* clip, float volume) {
    if (fw::AudioSource* source = getComponent<fw::AudioSource>()) source->PlayOneShot(clip, volume);
}

void InteractionGameManager::setTimeScale(float scale) {
    world().time().setTimeScale(scale);
}

// ---- Success interstitials ----

void InteractionGameManager::startSuccessInterstitial() {
    using Sequence = void (InteractionGameManager::*)();
    // Levels n and n + 5 share a sequence; other level numbers have none and levelup stays set.
    static constexpr std::array<Sequence, 5> kByLevel = {
        &InteractionGameManager::Add1, &InteractionGameManager::Add2, &InteractionGameManager::Add3,
        &InteractionGameManager::Add4, &InteractionGameManager::Add5};
    if (currentLevel < 1 || currentLevel > 10) return;
    (this->*kByLevel[static_cast<std::size_t>((currentLevel - 1) % 5)])();
    levelup = false;
}

void InteractionGameManager::Add1() {
    StartCoroutine(InterstitialAfterSuccess(&Allads::FbIntAd));
}
void InteractionGameManager::Add2() {
    StartCoroutine(InterstitialAfterSuccess(&Allads::AdmobInt));
}
void InteractionGameManager::Add3() {
    StartCoroutine(InterstitialAfterSuccess(&Allads::Vendorads));
}
void InteractionGameManager::Add4() {
    StartCoroutine(InterstitialAfterSuccess(&Allads::FbIntAd));
}
void InteractionGameManager::Add5() {
    StartCoroutine(InterstitialAfterSuccess(&Allads::AdmobInt));
}

fw::Routine InteractionGameManager::InterstitialAfterSuccess(void (Allads::*request)()) {
    co_await fw::wait_seconds(1.5f);
    askBridge(request);
}

// ---- Start and instruction pop-ups ----

void InteractionGameManager::ShowStartPopUp(float wait) {
    setActive(blackScreen, false);
    StartCoroutine(StartSequence(wait));
}

fw::Routine InteractionGameManager::StartSequence(float wait) {
    co_await fw::wait_seconds(wait);
    setActive(startPanel, true);
    playPanelState(startPanel, "start");
    const int confirmedBefore = startConfirmations_;
    co_await fw::wait_seconds(1.0f);
    // A player quick enough to confirm within that second has already resumed play: pausing now
    // would freeze the game with no pop-up left to close.
    if (startConfirmations_ == confirmedBefore) setTimeScale(0.0f);
}

void InteractionGameManager::startok() {
    ++startConfirmations_;
    askBridge(&Allads::AdmobInt);
    PlayClickSound();
    playPanelState(startPanel, "No");
    setTimeScale(1.0f);
    StartCoroutine(HideStartPanel());
}

fw::Routine InteractionGameManager::HideStartPanel() {
    co_await fw::wait_seconds(1.0f);
    setActive(startPanel, false);
    setActive(infoButton, true);
}

void InteractionGameManager::ShowInstructnions() {
    setActive(infoPanel, true);
    playPanelState(infoPanel, "info");
    setActive(infoButton, false);
}

void InteractionGameManager::HideInstructions() {
    playPanelState(infoPanel, "hideinfo");
    StartCoroutine(HideInstructionPanel());
}

fw::Routine InteractionGameManager::HideInstructionPanel() {
    co_await fw::wait_seconds(1.0f);
    setActive(infoPanel, false);
    setActive(infoButton, true);
}

void InteractionGameManager::setInstructions(const std::string& instructions) {
    setText(infoText, instructions);
}

void InteractionGameManager::setStartInfo(const std::string& instructions) {
    setText(startText, instructions);
}

// ---- Success and failure pop-ups ----

void InteractionGameManager::ShowSuccessPopUp() {
    levelup = true;
    levelConcluded = true;
    StartCoroutine(SuccessSequence());
}

fw::Routine InteractionGameManager::SuccessSequence() {
    setActive(infoPanel, false);
    co_await fw::wait_seconds(5.0f);
    playOneShot(successAudio, kPopUpSoundVolume);
    // Shown before its state plays, so the panel's first activation cannot reset the state.
    setActive(successPanel, true);
    playPanelState(successPanel, "success");
    setTimeScale(0.0f);
    StopCameraRotation();
}

void InteractionGameManager::aftersSuccess() {
    setActive(successPanel, false);
}

void InteractionGameManager::ShowFailedPopUp() {
    requestFailure(3.0f);
}

void InteractionGameManager::ShowImdiateFailedPopUp() {
    requestFailure(1.0f);
}

void InteractionGameManager::ShowLossReason(const std::string& reason) {
    lossReason = reason;
    for (const fw::Ref<fw::Text>& label : lossReasonLabels)
        if (fw::Text* text = label.get()) text->setText(reason);
}

// The game runs again first, so a failure requested while paused still shows.
void InteractionGameManager::requestFailure(float wait) {
    setTimeScale(1.0f);
    levelConcluded = true;
    StartCoroutine(FailureSequence(wait));
}

// Failures alternate between the failure panel and the skip offer, across levels and runs.
fw::Routine InteractionGameManager::FailureSequence(float wait) {
    co_await fw::wait_seconds(wait);
    playOneShot(FailAudio, kPopUpSoundVolume);
    fw::SettingsStore& settings = world().settings();
    const int failOrSkip = settings.getInt(kFailOrSkipKey);
    if (failOrSkip > 0) {
        setActive(skipPanel, true);
        settings.setInt(kFailOrSkipKey, 0);
        playPanelState(skipPanel, "fail");
    } else if (failOrSkip == 0) {
        setActive(failedPanel, true);
        settings.setInt(kFailOrSkipKey, 1);
        playPanelState(failedPanel, "fail");
    }
    if (InteractionGameManager* manager = instance.get()) manager->StopCameraRotation();
    setTimeScale(0.0f);
}

void InteractionGameManager::skip() {
    PlayClickSound();
    setActive(failedPanel, false);
    setTimeScale(0.0f);
}

void InteractionGameManager::okdone() {
    PlayClickSound();
    setTimeScale(1.0f);
    playOneShot(ohno, kOhNoVolume);
}

// The skip itself arrives with the rewarded video's outcome (watchvideo).
void InteractionGameManager::SkipYesButton() {
    PlayClickSound();
}

void InteractionGameManager::skipno() {
    PlayClickSound();
    setTimeScale(1.0f);
    setActive(skipPanel, false);
    setActive(failedPanel, true);
    setTimeScale(0.0f);
}

fw::Routine InteractionGameManager::doneok() {
    PlayClickSound();
    co_await fw::wait_seconds(2.0f);
    setTimeScale(0.0f);
}

fw::Routine InteractionGameManager::NotSkipping() {
    co_await fw::wait_seconds(1.0f);
    setActive(skipPanel, false);
    setActive(failedPanel, true);
    playPanelState(failedPanel, "fail");
    co_await fw::wait_seconds(1.0f);
    setTimeScale(0.0f);
}

// ---- Rate-us pop-up and pause menu ----

void InteractionGameManager::ShowRateUsPopUp() {
    StartCoroutine(RateUsSequence());
}

fw::Routine InteractionGameManager::RateUsSequence() {
    co_await fw::wait_seconds(8.0f);
    if (activeInHierarchy(infoPanel)) HideInstructions();
    setActive(rateusPanel, true);
    setTimeScale(0.0f);
}

void InteractionGameManager::Rateus() {
    PlayClickSound();
    world().application().OpenURL(std::string("market://details?id=") + ids::PACKAGE_NAME);
    setActive(rateusPanel, false);
    setTimeScale(1.0f);
}

void InteractionGameManager::later() {
    PlayClickSound();
    setTimeScale(1.0f);
    setActive(rateusPanel, false);
}

void InteractionGameManager::PauseMenu() {
    PlayClickSound();
    setActive(pausePanel, true);
    setTimeScale(0.0f);
}

void InteractionGameManager::Resume() {
    PlayClickSound();
    setTimeScale(1.0f);
    playPanelState(pausePanel, "Resume");
    setActive(pausePanel, false);
    StartCoroutine(HidePausePanel());
}

fw::Routine InteractionGameManager::HidePausePanel() {
    co_await fw::wait_seconds(1.0f);
    setActive(pausePanel, false);
}

// ---- Camera effects ----

fw::ChaseCamera* InteractionGameManager::chaseCamera() const {
    const fw::GameObject* camera = playerCamera.get();
    return camera ? camera->getComponent<fw::ChaseCamera>() : nullptr;
}

RotateAroundObject* InteractionGameManager::orbit() const {
    const fw::GameObject* camera = playerCamera.get();
    return camera ? camera->getComponent<RotateAroundObject>() : nullptr;
}

void InteractionGameManager::StartCameraRotation() {
    fw::ChaseCamera* chase = chaseCamera();
    RotateAroundObject* rotation = orbit();
    if (rotation && chase) rotation->player = chase->target;
    if (chase) chase->setEnabled(false);
    if (!rotation) return;
    rotation->axis = {0.0f, 1.0f, 0.0f};
    rotation->angle = 1.0f;
    rotation->setEnabled(true);
}

void InteractionGameManager::StopCameraRotation() {
    if (RotateAroundObject* rotation = orbit()) rotation->setEnabled(false);
    if (fw::ChaseCamera* chase = chaseCamera()) chase->setEnabled(true);
}

void InteractionGameManager::CameraDelay() {
    if (fw::ChaseCamera* chase = chaseCamera()) chase->setEnabled(false);
    StartCoroutine(CameraHold());
}

// A level that ended during the hold leaves the camera to the orbit.
fw::Routine InteractionGameManager::CameraHold() {
    co_await fw::wait_seconds(0.5f);
    if (levelConcluded) co_return;
    if (fw::ChaseCamera* chase = chaseCamera()) chase->setEnabled(true);
}

// The joystick stays hidden after the fade; prestate keeps what it was for whoever brings it back.
void InteractionGameManager::ShowFadeOut(float wait) {
    prestate = activeInHierarchy(playerJoyStick);
    setActive(playerJoyStick, false);
    setActive(blackScreen, true);
    StartCoroutine(FadeSequence(wait));
}

fw::Routine InteractionGameManager::FadeSequence(float wait) {
    co_await fw::wait_seconds(wait);
    if (const fw::GameObject* cover = blackScreen.get()) {
        if (fw::Image* image = cover->getComponent<fw::Image>()) image->CrossFadeAlpha(0.0f, 2.0f, true);
    }
    co_await fw::wait_seconds(2.0f);
    setActive(blackScreen, false);
}
