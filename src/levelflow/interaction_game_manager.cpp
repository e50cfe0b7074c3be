/*
 * Forwards the operations that scenes and task components call to five parts: ads, progress,
 * pop-ups, camera and sounds. Awake claims the shared instance, then Start brings time back to
 * normal speed and switches on the stored level. The camera part holds references to this
 * component's own fields, so both sides see one copy of that state. Ways out of the level go
 * through leaveFor, which restores the time scale before it loads a scene. ShowSuccessPopUp raises
 * won_, and from then on Restart and Home record the win again before they leave.
 */
#include "levelflow/interaction_game_manager.h"

#include "ads/allads.h"
#include "levelflow/story_level_select.h"
#include "platform/ui/text.h"
#include "platform/world/world.h"

namespace {

constexpr const char* kLevelSelectScene = "CrazyLevelScene";
// Being an int, this selects the leaveFor overload that takes a build index, while the select
// scene's string selects the one that takes a name.
constexpr int kHomeScene = 0;  // build index

}  // namespace

// The strings repeat the member names letter for letter, odd spellings such as ShowInstructnions
// included, so a scene that refers to one of them would lose it if the string changed. State
// written during play, such as levelup, levelConcluded and won_, is not registered.
void InteractionGameManager::describe(fw::Registry<InteractionGameManager>& r) {
    r.purpose(
        "The level game manager, one per level scene: it switches on the level the settings store names, "
        "holds the scene references the task components share (player, camera, joystick, pop-up panels), "
        "shows the level's pop-ups and camera effects, and leaves the level by a scene load (next, skip, "
        "restart, home), paying coins and advancing progress on a success.");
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
    r.field("winCoins", &M::winCoins);
    r.positive("winCoins");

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
    // A second manager destroys its own game object and leaves the instance with the first. The
    // comparison with this lets the current holder through.
    if (instance && instance.get() != this) {
        world().destroy(gameObject());
        return;
    }
    instance = this;
}

void InteractionGameManager::Start() {
    ads_.showBanner();
    world().application().setOrientation(fw::ScreenOrientation::LandscapeLeft);
    // Starts the level at normal speed even if the scale was still 0 when this scene came up.
    world().time().setTimeScale(1.0f);
    progress_.startStoredLevel();
    popUps_.bindTexts();
}

// While Escape is down, holdPaused runs on every frame. It saves the time scale only when the
// pause panel is not yet active, so the repeats cannot replace the saved scale with the 0 they set
// themselves.
void InteractionGameManager::Update() {
    // Holding the back key keeps the game paused, whatever pop-up is showing.
    if (world().input().getKey(fw::KeyCode::Escape)) popUps_.holdPaused();
    // showSuccess raises levelup; this method only reads it, so the call repeats on each frame
    // until the flag is lowered elsewhere.
    if (levelup) ads_.startSuccessInterstitial();
}

void InteractionGameManager::StartNewLevel() {
    progress_.startLevel();
}

void InteractionGameManager::updateLists() {
    progress_.rebuildLists();
}

int InteractionGameManager::gettotalBuildIncludedLevels() {
    // The count also goes into the public field, so code that reads the field gets the value of
    // the last call and not a live count.
    totalBuildIncludedLevels = progress_.includedCount();
    return totalBuildIncludedLevels;
}

int InteractionGameManager::gettotalBuildExcludedLevels() {
    totalBuildExcludedLevels = progress_.excludedCount();
    return totalBuildExcludedLevels;
}

void InteractionGameManager::getCheckPoint() {
    progress_.readCheckPoint();
}

void InteractionGameManager::LoadCheckPoint() {
    progress_.loadCheckPoint();
}

void InteractionGameManager::SaveCheckPoint() {
    progress_.saveCheckPoint();
}

// ---- Progress and leaving the level ----

void InteractionGameManager::MarkLevelCompleted() {
    PlayClickSound();
    // Does not test won_, unlike recordWin, so a call here records a completion whether or not the
    // success pop-up was requested.
    progress_.recordCompletion();
}

// A story level goes back to the story levels, a race to the level select.
void InteractionGameManager::Next() {
    MarkLevelCompleted();
    if (StoryLevelSelect::isStoryLevel(levelId)) {
        // The flag belongs to the StoryLevelSelect class and not to this object, so it can be set
        // here and read after this scene is gone. It has to be set before the load is requested.
        StoryLevelSelect::openOnNextVisit = true;
        leaveFor(kHomeScene);
        return;
    }
    leaveFor(kLevelSelectScene);
}

// From the last level there is nothing to skip to: the player goes home.
void InteractionGameManager::SkipLevel() {
    // A false result means there was no level to move to. Home then does the rest, including the
    // banner and the click sound, neither of which the normal skip path handles.
    if (!progress_.skipToNext()) {
        Home();
        return;
    }
    leaveFor(kLevelSelectScene);
}

// Playing a won level again keeps its winnings and leaves the same level to play.
void InteractionGameManager::Restart() {
    ads_.restarting();
    // Does nothing unless ShowSuccessPopUp ran first, so restarting a lost or unfinished level
    // records no win.
    recordWin(LevelProgress::Then::SameLevel);
    PlayClickSound();
    // The reloaded scene gets a new manager whose Start reads the stored level again, which is why
    // the win has to be recorded before this line.
    leaveFor(world().scenes().activeSceneIndex());
}

void InteractionGameManager::Home() {
    ads_.hideBanner();
    // After a win the next level is recorded before going home; without one this step is skipped.
    recordWin(LevelProgress::Then::NextLevel);
    PlayClickSound();
    leaveFor(kHomeScene);
}

void InteractionGameManager::leaveFor(const std::string& scene) {
    // Pop-ups such as the success panel leave the scale at 0. It goes back to 1 before the load,
    // because the next scene may have nothing that resets it.
    world().time().setTimeScale(1.0f);
    world().scenes().LoadSceneAsync(scene);
}

void InteractionGameManager::leaveFor(int buildIndex) {
    world().time().setTimeScale(1.0f);
    world().scenes().LoadScene(buildIndex);
}

void InteractionGameManager::recordWin(LevelProgress::Then then) {
    // One win can reach recordCompletion more than once: ShowSuccessPopUp records it with
    // NextLevel, and a later Restart records it again with SameLevel. recordCompletion therefore
    // has to accept repeats, with the last call deciding which level is played next.
    if (won_) progress_.recordCompletion(then);
}

void InteractionGameManager::DebugLevel(int id) {
    // Only passes the id on to the progress part; no scene load follows from here.
    progress_.storeDebugLevel(id);
}

void InteractionGameManager::PlayClickSound() {
    sounds_.click();
}

// ---- Success interstitials ----

void InteractionGameManager::Add1() {
    // The network is handed over as a pointer to an Allads member, so the schedule makes the call
    // and this method does not.
    ads_.interstitialAfterSuccess(&Allads::FbIntAd);
}
void InteractionGameManager::Add2() {
    ads_.interstitialAfterSuccess(&Allads::AdmobInt);
}
void InteractionGameManager::Add3() {
    ads_.interstitialAfterSuccess(&Allads::Vendorads);
}
void InteractionGameManager::Add4() {
    // Uses the same member as Add1, and Add5 the same as Add2, so the five operations cover three
    // Allads members.
    ads_.interstitialAfterSuccess(&Allads::FbIntAd);
}
void InteractionGameManager::Add5() {
    ads_.interstitialAfterSuccess(&Allads::AdmobInt);
}

// ---- Pop-ups and pause ----

void InteractionGameManager::ShowStartPopUp(float wait) {
    popUps_.showStart(wait);
}
void InteractionGameManager::startok() {
    popUps_.confirmStart();
}
void InteractionGameManager::ShowInstructnions() {
    popUps_.showInstructions();
}
void InteractionGameManager::HideInstructions() {
    popUps_.hideInstructions();
}
void InteractionGameManager::setInstructions(const std::string& instructions) {
    popUps_.setInstructions(instructions);
}
void InteractionGameManager::setStartInfo(const std::string& instructions) {
    popUps_.setStartInfo(instructions);
}
// The win is stored as the pop-up comes up, so a game closed on it keeps the coins and the unlocked
// level; should that store fail, the pop-up's buttons store it again.
void InteractionGameManager::ShowSuccessPopUp() {
    // Has to come before recordWin, which does nothing while won_ is false. The panel appears
    // about five seconds later, but the win is recorded within this call.
    won_ = true;
    popUps_.showSuccess();
    recordWin(LevelProgress::Then::NextLevel);
}
void InteractionGameManager::aftersSuccess() {
    popUps_.hideSuccess();
}
void InteractionGameManager::ShowFailedPopUp() {
    // The argument is the wait in seconds before a failure panel appears: 3 here, 1 in
    // ShowImdiateFailedPopUp.
    popUps_.showFailure(3.0f);
}
void InteractionGameManager::ShowImdiateFailedPopUp() {
    popUps_.showFailure(1.0f);
}
void InteractionGameManager::ShowLossReason(const std::string& reason) {
    // The reason is kept in the field even when the label list is empty, and unset labels are
    // skipped.
    lossReason = reason;
    for (const fw::Ref<fw::Text>& label : lossReasonLabels)
        if (fw::Text* text = label.get()) text->setText(reason);
}
void InteractionGameManager::skip() {
    popUps_.skip();
}
void InteractionGameManager::okdone() {
    popUps_.okDone();
}
void InteractionGameManager::SkipYesButton() {
    popUps_.skipYes();
}
void InteractionGameManager::skipno() {
    popUps_.skipNo();
}
void InteractionGameManager::ShowRateUsPopUp() {
    popUps_.showRateUs();
}
void InteractionGameManager::Rateus() {
    popUps_.rateUs();
}
void InteractionGameManager::later() {
    popUps_.later();
}
void InteractionGameManager::PauseMenu() {
    // Plays the click and then takes the same path as the back key in Update, so both ways of
    // pausing end in the same state.
    popUps_.pause();
}
void InteractionGameManager::Resume() {
    popUps_.resume();
}

// ---- Camera effects ----

void InteractionGameManager::StartCameraRotation() {
    camera_.startRotation();
}
void InteractionGameManager::StopCameraRotation() {
    camera_.stopRotation();
}
void InteractionGameManager::CameraDelay() {
    camera_.delay();
}
void InteractionGameManager::ShowFadeOut(float wait) {
    // The wait covers only the time before the fade, which adds two seconds: a wait of 3 switches
    // the black screen off after about 5.
    camera_.fadeOut(wait);
}
