/*
 * Builds a level scene in code for the level-flow tests and reads back what a player would see of
 * it. buildLevelScene creates the objects inside one construct call, collects their addresses in a
 * LevelScene, copies them into the game manager's fields and returns the struct. The readers find
 * things again by child index, child name or component, so they depend on the shapes the builders
 * give to panels, levels and stages. The log and audio helpers read the world's records instead of
 * the scene.
 */
#include "level_scene.h"

#include <algorithm>

#include "ads/allads.h"
#include "levelflow/cl_progress.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace levelflow_test {
namespace {

// Panels, levels and stages all start switched off, so one found active has been switched on
// since.
fw::GameObject& inactive(fw::World& world, std::string name, fw::GameObject* parent = nullptr) {
    fw::GameObject& object = world.createObject(std::move(name), parent);
    object.SetActive(false);
    return object;
}

// A pop-up: animation controller on the panel, instruction label on child 0.
fw::GameObject& panel(fw::World& world, std::string name, bool animated = true) {
    fw::GameObject& made = inactive(world, std::move(name));
    // LevelScene::state reads this Animator, so it must not be asked about a panel made with
    // animated set to false, as the rate-us panel is.
    if (animated) made.addComponent<fw::Animator>();
    world.createObject("Body", &made).addComponent<fw::Text>();
    return made;
}

// The order of the children matters: timerText reads child 1, so the icon is made first to take
// index 0.
fw::GameObject& timePanel(fw::World& world) {
    fw::GameObject& made = inactive(world, "TimePanel");
    world.createObject("Icon", &made);
    world.createObject("Label", &made).addComponent<fw::Text>();
    return made;
}

fw::GameObject& levelObject(fw::World& world, const LevelDef& def) {
    fw::GameObject& made = inactive(world, "Level" + std::to_string(def.number));
    LevelManager& manager = made.addComponent<LevelManager>();
    fw::GameObject& start = world.createObject("PlayerPosition", &made);
    // Three different coordinates and a quarter turn about the y axis, so a start pose that is
    // ignored or has its axes swapped does not pass for the right one.
    start.transform.localPosition = {1.0f, 2.0f, 3.0f};
    start.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Stages count from 0 and hang directly under the level, where stage() looks them up by name:
    // 3 stages give Stage0, Stage1 and Stage2.
    for (int i = 0; i < def.stages; ++i) {
        ActionPrefabContainer entry(i);
        entry.prefab = inactive(world, "Stage" + std::to_string(i), &made);
        manager.actionPrefabs.push_back(entry);
    }
    return made;
}

void addCamera(fw::World& world, LevelScene& scene) {
    scene.player = &world.createObject("Player");
    scene.camera = &world.createObject("Camera");
    scene.chase = &scene.camera->addComponent<fw::ChaseCamera>();
    scene.chase->target = scene.player;
    scene.orbit = &scene.camera->addComponent<RotateAroundObject>();
    // The chase and the orbit share the camera object, so the orbit starts disabled and leaves the
    // camera to the chase.
    scene.orbit->setEnabled(false);
}

void addPanels(fw::World& world, LevelScene& scene) {
    scene.joystick = &world.createObject("Joystick");
    scene.blackScreen = &world.createObject("BlackScreen");
    scene.blackScreen->addComponent<fw::Image>();
    scene.startPanel = &panel(world, "StartPanel");
    scene.infoPanel = &panel(world, "InfoPanel");
    scene.infoButton = &inactive(world, "InfoButton");
    scene.successPanel = &panel(world, "SuccessPanel");
    scene.failedPanel = &panel(world, "FailedPanel");
    scene.skipPanel = &panel(world, "SkipPanel");
    scene.pausePanel = &panel(world, "PausePanel");
    scene.rateusPanel = &panel(world, "RateUsPanel", false);
    scene.timePanel = &timePanel(world);
}

void wireManager(const LevelScene& scene, InteractionGameManager& gm) {
    gm.player = scene.player;
    gm.playerCamera = scene.camera;
    gm.playerJoyStick = scene.joystick;
    gm.blackScreen = scene.blackScreen;
    gm.startPanel = scene.startPanel;
    gm.infoPanel = scene.infoPanel;
    gm.infoButton = scene.infoButton;
    gm.successPanel = scene.successPanel;
    gm.failedPanel = scene.failedPanel;
    gm.skipPanel = scene.skipPanel;
    gm.pausePanel = scene.pausePanel;
    gm.rateusPanel = scene.rateusPanel;
    gm.timePanel = scene.timePanel;
    // The clips belong to the static in sounds(), so these pointers stay valid for every world a
    // test makes.
    gm.Click = &sounds().click;
    gm.FailAudio = &sounds().fail;
    gm.successAudio = &sounds().success;
    gm.ohno = &sounds().ohno;
}

}  // namespace

const Sounds& sounds() {
    static const Sounds made;
    return made;
}

LevelManager& LevelScene::level(std::size_t i) const {
    // at() throws for an index past the last level, so a wrong index in a test stops there.
    return *levelObjects.at(i)->getComponent<LevelManager>();
}

fw::GameObject* LevelScene::stage(std::size_t levelIndex, std::size_t i) const {
    return levelObjects.at(levelIndex)->findChild("Stage" + std::to_string(i));
}

std::string LevelScene::activeStages(std::size_t levelIndex) const {
    std::string shown;
    // The number of stages is not kept anywhere; the loop ends at the first name that finds no
    // child. Three stages with only the first on give 100, and a level without stages gives an
    // empty string.
    for (std::size_t i = 0; fw::GameObject* s = stage(levelIndex, i); ++i)
        shown += s->activeSelf() ? '1' : '0';
    return shown;
}

std::string LevelScene::timerText() const {
    return timePanel->child(1)->getComponent<fw::Text>()->text();
}

std::string LevelScene::instructionText(const fw::GameObject* panelObject) const {
    return panelObject->child(0)->getComponent<fw::Text>()->text();
}

std::string LevelScene::state(const fw::GameObject* panelObject) {
    return panelObject->getComponent<fw::Animator>()->currentStateName();
}

LevelScene buildLevelScene(fw::World& world, const std::vector<LevelDef>& levels, const LevelSetup& setup) {
    LevelScene scene;
    world.construct([&] {
        addCamera(world, scene);
        addPanels(world, scene);
        scene.manager = &world.createObject("GameManager");
        scene.gm = &scene.manager->addComponent<InteractionGameManager>();
        scene.manager->addComponent<fw::AudioSource>();
        scene.manager->addComponent<CLProgress>();
        // Has to follow addCamera and addPanels, since it copies the pointers they fill in and
        // would otherwise copy nulls.
        wireManager(scene, *scene.gm);
        scene.gm->winCoins = kWinCoins;
        for (const LevelDef& def : levels) {
            fw::GameObject& made = levelObject(world, def);
            // Keeps the order of the levels argument, so level(i) is the i-th entry of the list,
            // whatever its number.
            scene.levelObjects.push_back(&made);
            scene.gm->levels.emplace_back(def.state, def.number, made);
            // The default LevelSetup is empty, and calling an empty std::function throws. It runs
            // after the stages are in place, so a setup can change them.
            if (setup) setup(*made.getComponent<LevelManager>(), made);
        }
    });
    return scene;
}

void addBridge(fw::World& world) {
    world.createObject("Allads").addComponent<Allads>();
}

bool loggedError(const fw::Log& log, const std::string& message) {
    // Only an entry at Error level whose whole text equals the message counts; a longer message
    // that contains it does not.
    return std::any_of(log.entries().begin(), log.entries().end(), [&](const fw::LogEntry& entry) {
        return entry.level == fw::LogLevel::Error && entry.message == message;
    });
}

std::vector<float> volumesPlayed(fw::World& world, const std::string& clip) {
    std::vector<float> volumes;
    for (const auto& played : world.audio().played())
        if (played.clip == clip && played.source == "GameManager") volumes.push_back(played.volume);
    return volumes;
}

}  // namespace levelflow_test
