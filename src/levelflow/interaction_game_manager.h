#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "levelflow/ad_schedule.h"
#include "levelflow/level_camera.h"
#include "levelflow/level_pop_ups.h"
#include "levelflow/level_progress.h"
#include "levelflow/level_sounds.h"
#include "levelflow/level_status_holder.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/routine/routine.h"

namespace fw {
class Text;
}  // namespace fw

// The level game manager, one per level scene: it switches on the level the settings store names,
// holds the scene references the task components share (player, camera, joystick, pop-up panels),
// shows the level's pop-ups and camera effects, and leaves the level by a scene load (next, skip,
// restart, home), paying coins and advancing progress on a success. The scenes and the other
// components see its fields and operations; the work is done by its parts, one job each.
class InteractionGameManager : public fw::Behaviour<InteractionGameManager, "InteractionGameManager"> {
public:
    enum class LevelType : std::int32_t { LEVELS = 0, CHECKPOINTS = 1 };

    static inline fw::WorldLocal<fw::Ref<InteractionGameManager>> instance;  // per world
    static constexpr const char* levelKey = LevelProgress::levelKey;

    fw::Ref<fw::GameObject> player;
    fw::Ref<fw::GameObject> playerCamera;  // chase camera and orbit
    fw::Ref<fw::GameObject> playerJoyStick;
    fw::Ref<fw::GameObject> blackScreen;  // with an image
    LevelType levelType = LevelType::LEVELS;
    std::string checkPoint = "CheckPoints";
    bool prestate = false;

    fw::Ref<fw::GameObject> successPanel;
    fw::Ref<fw::GameObject> skipPanel;
    fw::Ref<fw::GameObject> failedPanel;
    fw::Ref<fw::GameObject> pausePanel;
    fw::Ref<fw::GameObject> startPanel;
    fw::Ref<fw::GameObject> rateusPanel;
    fw::Ref<fw::GameObject> infoPanel;
    fw::Ref<fw::GameObject> infoButton;
    fw::Ref<fw::GameObject> timePanel;  // child 1 carries the timer's label
    // Why a lost level was lost, shown on a line of its own on the failure panels (their authored
    // texts stay as they are).
    std::vector<fw::Ref<fw::Text>> lossReasonLabels;
    std::string lossReason;

    const fw::AudioClip* ohno = nullptr;
    const fw::AudioClip* Click = nullptr;
    const fw::AudioClip* FailAudio = nullptr;
    const fw::AudioClip* successAudio = nullptr;

    std::vector<LevelStatusHolder> levels;
    std::vector<LevelStatusHolder> BuildIncludedLevels;
    std::vector<LevelStatusHolder> BuildExcludedLevels;
    int currentLevel = 0;  // level number, levelId + 1
    int totalBuildIncludedLevels = 0;
    int totalBuildExcludedLevels = 0;
    std::optional<LevelStatusHolder> cLevelHolder;
    fw::Ref<fw::Text> infoText;
    fw::Ref<fw::Text> startText;
    bool levelup = false;  // a success waits for its interstitial
    bool levelConcluded = false;
    int levelId = 0;  // level index, as stored under "Level"

    void Awake() override;
    void Start() override;
    void Update() override;

    // Level choice, progress and leaving the level.
    void StartNewLevel();
    void updateLists();
    int gettotalBuildIncludedLevels();
    int gettotalBuildExcludedLevels();
    void getCheckPoint();
    void LoadCheckPoint();
    void SaveCheckPoint();
    void MarkLevelCompleted();
    void Next();
    void SkipLevel();
    void Restart();
    void Home();
    void DebugLevel(int id);
    void PlayClickSound();

    // Success interstitials, one network per pair of levels.
    void Add1();
    void Add2();
    void Add3();
    void Add4();
    void Add5();

    // Pop-ups and pause.
    void ShowStartPopUp(float wait);
    void startok();
    void ShowInstructnions();
    void HideInstructions();
    void setInstructions(const std::string& instructions);
    void setStartInfo(const std::string& instructions);
    void ShowSuccessPopUp();
    void aftersSuccess();
    void ShowFailedPopUp();
    void ShowImdiateFailedPopUp();
    // Called by what loses the level, before the failure pop-up is requested.
    void ShowLossReason(const std::string& reason);
    void skip();
    void okdone();
    void SkipYesButton();
    void skipno();
    void ShowRateUsPopUp();
    void Rateus();
    void later();
    void PauseMenu();
    void Resume();

    // Camera effects.
    void StartCameraRotation();
    void StopCameraRotation();
    void CameraDelay();
    void ShowFadeOut(float wait);

    static void describe(fw::Registry<InteractionGameManager>& r);

private:
    // Every way out of a level leaves the game running, whatever pop-up paused it.
    void leaveFor(const std::string& scene);
    void leaveFor(int buildIndex);
    // A won level pays and unlocks whichever button leaves its success pop-up.
    void recordWin(LevelProgress::Then then);

    bool won_ = false;  // the success pop-up was requested
    LevelSounds sounds_{*this, {Click, successAudio, FailAudio, ohno}};
    AdSchedule ads_{*this, levelup, currentLevel};
    LevelCamera camera_{*this, {playerCamera, playerJoyStick, blackScreen, prestate, levelConcluded}};
    LevelPopUps popUps_{*this,
                        {startPanel, infoPanel, infoButton, successPanel, failedPanel, skipPanel, rateusPanel,
                         pausePanel, blackScreen, infoText, startText, levelup, levelConcluded},
                        sounds_,
                        camera_,
                        ads_};
    LevelProgress progress_{
        *this,
        {levels, BuildIncludedLevels, BuildExcludedLevels, cLevelHolder, levelId, currentLevel, checkPoint}};
};
