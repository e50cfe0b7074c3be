/*
 * Builds a small but complete race level in code and moves it forward frame by frame for the
 * tests. The constructor puts the chosen beast and costume into globals, then runs the builders in
 * an order that lets each find the objects made before it. The builders leave pointers to the
 * parts in the level's fields, which the tests read and change. Time advances through step, which
 * also confirms the start pop-up; the other run methods are built on it, so a race gets past that
 * pause by itself.
 */
#include "race_level.h"

#include "frontend/gameplay.h"
#include "levelflow/action_prefab_container.h"
#include "levelflow/level_status_holder.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera_shake.h"
#include "platform/camera/chase_camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "race/turn_points.h"

namespace race_test {

namespace {

fw::GameObject& makePoint(fw::World& world, const std::string& name, glm::vec3 position,
                          fw::GameObject* parent = nullptr) {
    fw::GameObject& point = world.createObject(name, parent);
    point.transform.setPosition(position);
    return point;
}

void addSwimmerBody(fw::GameObject& beast) {
    beast.addComponent<fw::CharacterController>();
    beast.addComponent<fw::Animator>();
}

fw::GameObject& makeSplash(fw::World& world, const std::string& name, fw::GameObject& parent) {
    fw::GameObject& splash = world.createObject(name, &parent);
    splash.addComponent<fw::ParticleSystem>();
    return splash;
}

}  // namespace

fw::GameObject& makeCourse(fw::World& world, const std::string& name, const std::vector<glm::vec3>& points) {
    fw::GameObject& course = world.createObject(name);
    // The children are added in list order and numbered from 0, so the order of the points is the
    // order of the waypoints.
    for (std::size_t i = 0; i < points.size(); ++i)
        makePoint(world, name + std::to_string(i), points[i], &course);
    return course;
}

// The collider is centred on the object, so a centre of 80 with a size of 2 along x reaches from
// 79 to 81. A trigger reports what enters it, while a box built with trigger off is solid.
fw::GameObject& makeBox(fw::World& world, const std::string& name, glm::vec3 center, glm::vec3 size,
                        const std::string& tag, bool trigger, int layer) {
    fw::GameObject& box = makePoint(world, name, center);
    box.tag = tag;
    box.layer = layer;
    auto& collider = box.addComponent<fw::BoxCollider>();
    collider.size = size;
    collider.isTrigger = trigger;
    return box;
}

// Marks a bend with two trigger boxes. The start box carries the three curve points, with the
// control point at the corner, and the end box stands on its own. The start is thin along z and
// the end thin along x, which suits swimmers that arrive along z and leave along x.
fw::GameObject& makeTurn(fw::World& world, const std::string& name, glm::vec3 start, glm::vec3 control,
                         glm::vec3 end) {
    fw::GameObject& turnStart = makeBox(world, name + "Start", start, {4.0f, 4.0f, 2.0f}, "TurnStart", true);
    auto& points = turnStart.addComponent<TurnPoints>();
    points.p1 = makePoint(world, name + "P1", start);
    points.p2 = makePoint(world, name + "P2", control);
    points.p3 = makePoint(world, name + "P3", end);
    makeBox(world, name + "End", end, {3.0f, 4.0f, 4.0f}, "TurnEnd", true);
    return turnStart;
}

RaceLevel::RaceLevel(const Options& options) {
    // These globals outlive the level, so each new level overwrites the choice of the one before.
    // Both hold indices here, not counts: the beast's and the costume's.
    gameplay::playercount = options.beast;
    gameplay::typecount = options.costume;
    for (std::size_t kind = 0; kind < costumes.size(); ++kind) {
        // Beast first, then costume: Costume12 is costume 2 of beast 1.
        for (std::size_t costume = 0; costume < costumes[kind].size(); ++costume)
            costumes[kind][costume].name = "Costume" + std::to_string(kind) + std::to_string(costume);
    }
    world.construct([&] {
        // The order matters. The beasts take the hints and the hit effect made with the HUD,
        // buildLevel lists the opponent as a participant, and buildManager needs both the level
        // and the beasts.
        buildHud();
        buildBeasts(options);
        buildOpponent(options);
        buildCourseTriggers();
        buildLevel(options);
        buildManager(options);
    });
}

void RaceLevel::buildManager(const Options& options) {
    camera = &world.createObject("Camera");
    camera->addComponent<fw::ChaseCamera>();
    camera->addComponent<fw::CameraShake>().setEnabled(false);

    fw::GameObject& object = world.createObject("GameManager");
    manager = &object.addComponent<InteractionGameManager>();
    object.addComponent<fw::AudioSource>();
    manager->playerCamera = camera;
    manager->levels = {LevelStatusHolder(LevelStatusHolder::State::ACTIVE, 1, level->gameObject())};
    startPanel = &world.createObject("StartPanel");
    successPanel = &world.createObject("SuccessPanel");
    failedPanel = &world.createObject("FailedPanel");
    // Hidden at first, so that step can take a visible start panel as the sign of the start
    // pop-up.
    for (fw::GameObject* panel : {startPanel, successPanel, failedPanel}) panel->SetActive(false);
    manager->startPanel = startPanel;
    manager->successPanel = successPanel;
    manager->failedPanel = failedPanel;

    beasts = &object.addComponent<MultiplePlayersController>();
    beasts->useInApp = options.useInApp;
    beasts->playerCamera = camera;
    // Both lists grow with the beasts in the scene and stay equally long; with three beasts, index
    // 3 exists in neither. The settings are height, distance and angle, so beast 2 gets 4, 7 and
    // 20.
    for (std::size_t kind = 0; kind < players.size(); ++kind) {
        beasts->Players.emplace_back(players[kind]);
        const float k = static_cast<float>(kind);
        beasts->camSettings.push_back({2.0f + k, 5.0f + k, 10.0f * k});
    }
    fillCostumes(options);
}

// Fills all four lists even if the scene has fewer beasts. They hold pointers to this level's own
// materials, so they must not be used after it is gone. The index is unchecked: costumesPerBeast
// must not exceed the materials kept per beast, while a smaller value such as 2 leaves costume 2
// missing.
void RaceLevel::fillCostumes(const Options& options) {
    const std::array<std::vector<const fw::Material*>*, 4> lists = {
        &beasts->playerOne, &beasts->playerTwo, &beasts->playerThree, &beasts->playerFour};
    for (std::size_t kind = 0; kind < lists.size(); ++kind) {
        for (int costume = 0; costume < options.costumesPerBeast; ++costume)
            lists[kind]->push_back(&costumes[kind][static_cast<std::size_t>(costume)]);
    }
}

void RaceLevel::buildBeasts(const Options& options) {
    for (int kind = 0; kind < options.beastsInScene; ++kind) {
        fw::GameObject& beast = buildBeast(kind);
        // With the in-app choice on, every beast starts inactive and the selection has to switch
        // one on. With it off, beast 0 is the active one.
        beast.SetActive(!options.useInApp && kind == 0);
        // From here on a beast's index equals its kind, which the camera settings, the costume
        // lists and the tests rely on.
        players.push_back(&beast);
    }
}

fw::GameObject& RaceLevel::buildBeast(int kind) {
    fw::GameObject& beast = world.createObject("Beast" + std::to_string(kind));
    beast.tag = "Player";
    addSwimmerBody(beast);
    dressBeast(beast, kind);

    auto& movement = beast.addComponent<PlayerWayPointManager>();
    movement.followOnStart = true;
    movement.speed = 5.0f;
    // Stays off until the countdown releases the swimmers; runToRelease waits for this component
    // to become active.
    movement.setEnabled(false);

    auto& tap = beast.addComponent<TapPlayerController>();
    // The value is a bit mask, not a layer number: layer 3, for example, would give 1 << 3 = 8.
    tap.layer = 1 << kObstacleLayer;
    tap.info = {hints[0], hints[1]};
    // Found because addSwimmerBody has already added the animator.
    tap.anim = beast.getComponent<fw::Animator>();
    tap.effect = hitEffect;
    tap.setEnabled(false);

    auto& status = beast.addComponent<PlayerStatus>();
    // Each beast gets a bar of its own, so no two share one image.
    status.staminaBar = &world.createObject("StaminaBar" + std::to_string(kind)).addComponent<fw::Image>();
    return beast;
}

void RaceLevel::dressBeast(fw::GameObject& beast, int kind) {
    const std::string number = std::to_string(kind);
    // Hull on the beast and skin on its body let a test see which of the two renderers a costume
    // replaced.
    beast.addComponent<fw::MeshRenderer>().material = &hull;
    // Must stay the first child, because the tests look for the body there; a splash on the beast
    // itself is therefore added afterwards.
    fw::GameObject& body = world.createObject("Body" + number, &beast);
    body.addComponent<fw::MeshRenderer>().material = &skin;
    // Beast 0 has its splash one level deeper, under the body. With one splash added per beast,
    // the index in splashes is the kind.
    splashes.push_back(&makeSplash(world, "Splash" + number, kind == 0 ? body : beast));
}

void RaceLevel::buildOpponent(const Options& options) {
    opponent = &world.createObject("Opponent");
    opponent->tag = "AI";
    // Its lane runs at x = -6, beside the player's at 0.
    opponent->transform.setPosition({-6.0f, 0.0f, 0.0f});
    addSwimmerBody(*opponent);
    world.createObject("OpponentBody", opponent);
    opponentSplash = &makeSplash(world, "OpponentSplash", *opponent);
    auto& movement = opponent->addComponent<MyWayPointManager>();
    // Straight ahead to z = 60, round the bend to (20, 86), then along x to 100. The last point
    // lies beyond the finish line at 80, so the opponent swims through the line instead of
    // stopping at it.
    movement.waypoint =
        makeCourse(world, "OpponentCourse",
                   {{-6, 0, 20}, {-6, 0, 45}, {-6, 0, 60}, {20, 0, 86}, {60, 0, 86}, {100, 0, 86}});
    movement.followOnStart = true;
    movement.speed = options.opponentSpeed;
    // Movement and OpponentAI both wait for the release, like the player's components.
    movement.setEnabled(false);
    opponent->addComponent<OpponentAI>().setEnabled(false);
}

void RaceLevel::buildHud() {
    fw::GameObject& object = world.createObject("HUD");
    object.tag = "Swipe";
    swipes = &object.addComponent<SwipeManager>();
    swipes->mobileControls = true;
    for (const char* name : {"SwipeHelpUp", "SwipeHelpDown"})
        swipes->swipesHelpers.emplace_back(world.createObject(name));
    boost = &object.addComponent<BoostManager>();
    boost->boostCovers = {&world.createObject("BoostCover").addComponent<fw::Image>(),
                          &world.createObject("BoostGauge").addComponent<fw::Image>()};
    boost->staminabooster = &world.createObject("BoostNotice").addComponent<fw::Text>();
    boost->staminabooster->gameObject().SetActive(false);
    hud = &object.addComponent<HUDEventListener>();
    // With this on, the tap keys are ignored; a test that uses them has to switch it off first.
    hud->mobileControls = true;

    // The two hints and the hit effect are shared: buildBeast hands the same objects to each
    // beast, up first and then down.
    hints = {&world.createObject("HintUp"), &world.createObject("HintDown")};
    for (fw::GameObject* hint : hints) hint->SetActive(false);
    hitEffect = &world.createObject("HitEffect");
    hitEffect->addComponent<fw::Image>();
    hitEffect->SetActive(false);
}

void RaceLevel::buildCourseTriggers() {
    // The two bends do not touch. The start boxes cover x from -2 to 2 for the player and from -8
    // to -4 for the opponent, and the end boxes cover z from 78 to 82 and from 84 to 88.
    makeTurn(world, "PlayerTurn", {0, 0, 56}, {0, 0, 80}, {20, 0, 80});
    makeTurn(world, "OpponentTurn", {-6, 0, 56}, {-6, 0, 86}, {20, 0, 86});
    // Obstacles beside the lanes, for the look-ahead and hit rules to meet when a test steers there.
    makeBox(world, "Rock", {8, 0, 30}, {3, 3, 1}, "Up", false, kObstacleLayer);
    makeBox(world, "Arch", {8, 0, 40}, {3, 3, 1}, "Down", false, kObstacleLayer);
    // Its top lies at y = -7.5, well below the lanes at 0. It reaches from -60 to 140 along x and
    // from -50 to 150 along z, so both courses lie above it.
    makeBox(world, "SeaBed", {40, -8, 50}, {200, 1, 200}, "Terrain", false, kObstacleLayer);
}

void RaceLevel::buildLevel(const Options& options) {
    // An empty tag means no wall. Otherwise it stands across the player's lane at z = 30, from x =
    // -3 to 3, and leaves the opponent's lane at -6 open.
    if (!options.wallTag.empty())
        wall = &makeBox(world, "Wall", {0, 0, 30}, {6, 6, 1}, options.wallTag, false, kObstacleLayer);

    fw::GameObject& levelObject = world.createObject("Level1");
    levelObject.SetActive(false);
    level = &levelObject.addComponent<LevelManager>();
    makePoint(world, "PlayerPosition", {0, 0, 0}, &levelObject);

    fw::GameObject& startStage = world.createObject("StartStage", &levelObject);
    fw::GameObject& raceStage = world.createObject("RaceStage", &levelObject);
    startStage.SetActive(false);
    raceStage.SetActive(false);
    // The stage numbers match the list positions: 0 for the countdown stage and 1 for the race
    // stage.
    level->actionPrefabs = {ActionPrefabContainer(0), ActionPrefabContainer(1)};
    level->actionPrefabs[0].prefab = startStage;
    level->actionPrefabs[1].prefab = raceStage;

    fw::GameObject& racePanel = world.createObject("RacePanel");
    racePanel.addComponent<fw::AudioSource>().setEnabled(false);
    // A child of the panel, so the label is shown and hidden together with it.
    countLabel = &world.createObject("Label", &racePanel).addComponent<fw::Text>();
    racePanel.SetActive(false);
    fw::GameObject& speedPanel = world.createObject("SpeedPanel");
    speedLabel = &speedPanel.addComponent<fw::Text>();
    speedReadout = &speedPanel.addComponent<PlayerSpeed>();
    speedReadout->speed = speedLabel;
    speedPanel.SetActive(false);

    countdown = &startStage.addComponent<StartCountDown>();
    countdown->m_RacePanel = racePanel;
    countdown->swimPanel = world.createObject("SwimPanel");
    countdown->speedPanel = speedPanel;
    countdown->tapButtons = {world.createObject("RightTap"), world.createObject("LeftTap")};
    for (const fw::AudioClip& clip : countClips) countdown->countSound.push_back(&clip);
    // The player's beast is not listed, because which one races is settled elsewhere; by the
    // release it stands behind the opponent.
    countdown->participants = {opponent};
    // Kept with the countdown rather than on a beast, so that whichever beast races can be given
    // it. It too runs on past the finish line, to x = 100.
    countdown->playerWayPoint = makeCourse(
        world, "PlayerCourse", {{0, 0, 20}, {0, 0, 45}, {0, 0, 60}, {20, 0, 80}, {60, 0, 80}, {100, 0, 80}});

    // Fourteen units along z reach from 76 to 90, which takes in the player's lane at 80 and the
    // opponent's at 86.
    fw::GameObject& line = makeBox(world, "Finish", {80, 0, 83}, {2, 6, 14}, "Untagged", true);
    // Under the race stage, so the line is inactive in the hierarchy until that stage is switched
    // on.
    line.setParent(&raceStage);
    finish = &line.addComponent<FinishLine>();
    finish->finishSound = &finishClip;
    finish->FinishParticles = world.createObject("FinishParticles");
    finish->FinishCamParicles = world.createObject("FinishCamParticles");
    finish->FinishParticles->SetActive(false);
    finish->FinishCamParicles->SetActive(false);
}

void RaceLevel::step() {
    world.step(kFrame);
    // Stands in for the player confirming the start. The flag limits this to once per level, so a
    // pause that a test sets later, or one that comes with another pop-up, is left alone.
    if (!startConfirmed_ && world.time().timeScale() == 0.0f && startPanel->activeSelf()) {
        startConfirmed_ = true;
        manager->startok();
    }
}

void RaceLevel::run(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame at 60 per second: 0.6 seconds become
    // 36 frames. Frames spent in a pause count as well, so less game time may pass than was asked
    // for.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) step();
}

// Tests the condition before each frame and once more after the last. One that already holds costs
// no frame, and one met in the final frame still counts. Callers such as tapUntil put side effects
// into the condition and depend on this single call per frame.
bool RaceLevel::runUntil(const std::function<bool()>& condition, float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        step();
    }
    return condition();
}

void RaceLevel::runToRelease() {
    // Twenty seconds leave room for the 9.5 seconds of countdown and what comes before it.
    runUntil([&] { return movement().isActiveAndEnabled(); }, 20.0f);
    step();  // the released components start
}

// The taps ride on the condition that runUntil calls once per frame. The counter is raised first,
// so with 10 frames per tap they fall on calls 10, 20, 30 and so on. framesPerTap is a divisor and
// must not be 0. Right comes first because a fresh HUD refuses a left tap.
bool RaceLevel::tapUntil(int framesPerTap, const std::function<bool()>& condition, float seconds) {
    int frame = 0;
    bool rightNext = true;
    return runUntil(
        [&] {
            if (++frame % framesPerTap == 0) {
                rightNext ? hud->OnRightTap() : hud->OnLeftTap();
                rightNext = !rightNext;
            }
            return condition();
        },
        seconds);
}

}  // namespace race_test
