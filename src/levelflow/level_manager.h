#pragma once

#include <string>
#include <vector>

#include "levelflow/action_prefab_container.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/routine/routine.h"

namespace fw {
class Text;
}

// Runs one level as a fixed sequence of stages: the stage's task components report Done, the next
// stage takes over after a two-second change-over, and after the last stage the level is a success.
// It also prepares the level (start-up extras, timer, instructions, start pop-up, player position)
// and counts the level timer down.
class LevelManager : public fw::Behaviour<LevelManager, "LevelManager"> {
public:
    std::vector<ActionPrefabContainer> actionPrefabs;  // position n is expected to hold order n
    int prefabcounter = 0;                             // list position of the current stage
    float time = 300;                                  // seconds of game time left
    bool useTime = false;
    fw::Ref<fw::Text> m_TimeText;
    std::string instructions;
    float startWait = 3;
    bool useStartUpExtension = false;
    bool doCameraRefresh = true;
    bool rotateCameraOnLevelFinish = true;

    void Start() override;
    void Update() override;

    void Done();
    // A task reports its stage done: heard once per time that stage is the current one, so a task
    // that finishes again (re-entered, or with a second completion pending) skips no stage. A task
    // outside every stage reports as Done does.
    void StageDone(const fw::Component& task);
    void levelFailed();
    void ImdiatelevelFail();
    void PauseTime(bool pause);
    void setInstructions(const std::string& info);

    static void describe(fw::Registry<LevelManager>& r);

private:
    void showFirstStage();
    void bindTimer();
    void writeInstructions() const;
    void placePlayer() const;
    void countDown();
    void showTime(const std::string& text) const;
    fw::GameObject* stageAt(int position) const;
    // The list position of the stage that holds the object, or -1.
    int stageHolding(const fw::GameObject& object) const;
    void setStageActive(int position, bool active) const;

    fw::Routine NextPrefab();

    bool expiryReported_ = false;
    int reportedStage_ = -1;  // the position whose completion was last heard
};
