#!/usr/bin/env python3
"""Writes CONTENT_DIR/scenes/story_scene.json: the story levels (level numbers 1001 to 1003, apart from the
race levels' 1, 2, ...).

    python3 tools/storygen.py [CONTENT_DIR]    (default: the bundled content folder), then ./run.sh validate.
The conversations (speakers, when they begin, pauses, lines) and the coins a won story level pays are
data in CONTENT_DIR/levels/story_levels.json. The pop-up panels are taken from the race scene
(CONTENT_DIR/scenes/main_scene.json), so both kinds of level show the same start, success, failure and
pause pop-ups.
"""
import json
import os
import sys

if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help"):
    print("usage: " + __doc__.strip())
    sys.exit(0)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content")
STORY_DATA = os.path.join(CONTENT, "levels", "story_levels.json")
FIRST_STORY_NUMBER = 1001  # story levels are numbered apart from the race levels


def obj(name, position=None, components=None, children=None, active=True, rotation=None, **extra):
    made = {"name": name}
    if not active:
        made["active"] = False
    if position is not None or rotation is not None:
        made["transform"] = {}
        if position is not None:
            made["transform"]["position"] = position
        if rotation is not None:
            made["transform"]["rotation"] = rotation
    made.update(extra)
    if components:
        made["components"] = components
    if children:
        made["children"] = children
    return made


def comp(kind, fields=None, enabled=True):
    made = {"type": kind}
    if not enabled:
        made["enabled"] = False
    if fields:
        made["fields"] = fields
    return made


# Draws a bundled model (content/models, made by tools/modelgen.cpp) painted with a material.
def render(model, material):
    return comp("MeshRenderer", {"model": model, "material": material})


def box(size, trigger=False):
    fields = {"size": size}
    if trigger:
        fields["isTrigger"] = True
    return comp("BoxCollider", fields)


def button(name, rect, target, component, operation, label, active=True, arguments=None):
    binding = {"target": target, "component": component, "operation": operation}
    if arguments is not None:
        binding["arguments"] = arguments
    made = {"prefab": "ui/button", "name": name,
            "set": {"Button": {"screenRect": rect, "onClick": [binding]}},
            "overrides": {"Label": {"set": {"Text": {"text": label}}}}}
    if not active:
        made["active"] = False
    return made


def label(name, text, size=30):
    return {"prefab": "ui/label", "name": name, "set": {"Text": {"text": text, "fontSize": size}}}


def sparkles():
    return obj("Sparkles", [0, 0, 0], [comp("ParticleSystem", {"playOnAwake": True, "loop": True})])


# A pickable point: child 0 is the spot marker, then the effect that marks the point.
def pick_point(name, position, job, spot=(0, -0.75, 0), carry=0, anims=0, active=False, size=(2, 2, 2)):
    fields = {"jobtype": job, "pickAnims": anims, "particles": "./Sparkles"}
    if carry:
        fields["carryAnimations"] = carry
    return obj(name, position, [box(list(size), True), comp("PickItem", fields)],
               [obj("Spot", list(spot)), sparkles()], active=active)


def item(name, position, model, material, size=0.5):
    return obj(name, position, [box([size, size, size]), render(model, material)])


def stage(name, components=None, children=None):
    return obj(name, None, components, children, active=False)


def pick_and_place(name, level, item_name, pick, place, instructions, info):
    return stage(name, [comp("PickNPlace", {
        "Player": "Walker", "pickup": "HUD/PickButton",
        "PickPoint": "./PickPoint", "PlacePoint": "./PlacePoint",
        "item": "Levels/%s/Items/%s" % (level, item_name),
        "talkPanel": "HUD/NoticePanel", "talktext": "HUD/NoticePanel/Text",
        "prefabInstructions": instructions, "info": info})], [pick, place])


def load_story_data():
    """The story data file, checked for what the scene needs; exits with a message when it is wrong."""
    try:
        with open(STORY_DATA) as data:
            story = json.load(data)
    except (OSError, ValueError) as error:
        sys.exit("storygen: cannot read the story data %s: %s" % (STORY_DATA, error))
    coins = story.get("winCoins")
    if not isinstance(coins, int) or isinstance(coins, bool) or coins <= 0:
        sys.exit("storygen: %s: /winCoins: expected whole coins above 0, found %s" % (STORY_DATA, json.dumps(coins)))
    for level, stages in story.get("conversations", {}).items():
        for stage_name, talk in stages.items():
            where = "/conversations/%s/%s" % (level, stage_name)
            lines = talk.get("lines")
            if talk.get("begins") not in BEGINS or talk.get("pause") not in PAUSES or not isinstance(talk.get("speaker"), str) \
                    or not isinstance(lines, list) or not all(isinstance(line, str) for line in lines):
                sys.exit("storygen: %s: %s: expected {\"speaker\": a name, \"begins\": %s, \"pause\": %s, \"lines\": "
                         "[texts]}" % (STORY_DATA, where, " or ".join(map(json.dumps, BEGINS)),
                                       " or ".join(map(json.dumps, PAUSES))))
    return story


STORY = {}  # the story data file, filled by main


def conversation(level, name, position=None, size=None):
    talk = STORY["conversations"][level][name]
    components = [comp("DialogController", {
        "particles": "./Sparkles", "m_TalkPanel": "HUD/TalkPanel", "m_TalkButton": "HUD/TalkButton",
        "firstPerson": "Levels/%s/Scenery/%s" % (level, talk["speaker"]), "secondPerson": "Walker",
        "talkTriggerer": BEGINS[talk["begins"]], "talkDelay": PAUSES[talk["pause"]],
        "dialogs": {"dialogs": talk["lines"]}})]
    if size:
        components.insert(0, box(size, True))
    spot = obj("Spot", position, components, [sparkles()])
    return stage(name, children=[spot])


def level_object(name, instructions, stages, items, scenery):
    return obj(name, None, [comp("LevelManager", {
        "instructions": instructions,
        "actionPrefabs": [{"order": i, "prefab": "./" + s["name"]} for i, s in enumerate(stages)]})],
        [obj("PlayerPosition", [0, 0, 0]), obj("Items", None, None, items), obj("Scenery", None, None, scenery)]
        + stages, active=False)


# A character who talks to the walker, standing on the floor at (x, z): its figure is centred 0.9 m up.
def speaker(name, x, z):
    return obj(name, [x, 0.9, z], [comp("Animator", {"controller": "speaker"}), render("characters/walker", "worker")])


def walls(extent, material="wall"):
    along_x, along_z = "props/wall_%d_x" % (2 * extent), "props/wall_%d_z" % (2 * extent)
    return [obj("NorthWall", [0, 1.5, extent], [box([2 * extent, 3, 0.4]), render(along_x, material)]),
            obj("SouthWall", [0, 1.5, -extent], [box([2 * extent, 3, 0.4]), render(along_x, material)]),
            obj("EastWall", [extent, 1.5, 0], [box([0.4, 3, 2 * extent]), render(along_z, material)]),
            obj("WestWall", [-extent, 1.5, 0], [box([0.4, 3, 2 * extent]), render(along_z, material)])]


PICKUP, PLACE, DROP, SWITCH = 0, 1, 2, 3
SINGLE_HANDED, BOTH_HANDS_IK = 1, 3
BEGINS = {"start": 0, "walk up": 1}  # DialogController.TalkTriggerMethod
PAUSES = {"normal": 0, "long": 1}  # DialogController.TalkDelay
PLAY_ON_TRIGGER, USE_BUTTON_TO_PLAY = 0, 1


def warehouse():
    stages = [
        conversation("Warehouse", "Briefing", [2, 1, 3]),
        pick_and_place("StackCrate", "Warehouse", "Crate",
                       pick_point("PickPoint", [5, 1, 7], PICKUP, carry=SINGLE_HANDED),
                       pick_point("PlacePoint", [-5, 1, 10], PLACE, spot=[0, -0.75, 1.4], anims=2),
                       "Carry the crate to the shelf.", "Got it. Now to the shelf, follow the arrow."),
        pick_and_place("DropBarrel", "Warehouse", "Barrel",
                       pick_point("PickPoint", [8, 1, 1], PICKUP),
                       pick_point("PlacePoint", [0, 1, 11], DROP, spot=[0, 0.6, 1.6]),
                       "Tip the barrel into the loading bay.", "Heavy! Tip it into the bay."),
        stage("LightsOn", [comp("SwitchItemState", {
            "player": "Walker", "pickup": "HUD/PickButton", "item": "Levels/Warehouse/Scenery/Lamp",
            "prefabInstructions": "Switch the lights on."})],
            [pick_point("Switch", [-8, 1, 4], SWITCH, anims=2, active=True)]),
        stage("Console", children=[obj("Console", [-3, 1, -1], [box([2, 2, 2], True), comp("PlayAnimation", {
            "anim": "PushButton", "animator": "Walker", "pickDropButton": "HUD/PickButton",
            "playOptions": USE_BUTTON_TO_PLAY})])]),
    ]
    items = [item("Crate", [5, 0.25, 8], "props/crate", "crate"),
             item("Barrel", [8, 0.25, 2], "props/barrel", "barrel")]
    scenery = [speaker("Foreman", 2, 4.5),
               obj("Shelf", [-5, 0.5, 12.6], [box([2.5, 1, 0.8]), render("props/shelf", "shelf")]),
               obj("LoadingBay", [0, 0.05, 13], [render("props/loading_bay", "marker")]),
               obj("Lamp", [-8, 3, 6], [render("props/lamp", "lamp_on")], active=False),
               obj("ConsoleDesk", [-3, 0.5, -2.2], [box([1.2, 1, 0.6]), render("props/console_desk", "shelf")])
               ] + walls(16)
    return level_object("Warehouse", "Sort the warehouse: talk to the foreman, then follow the arrow.",
                        stages, items, scenery)


def yard():
    stages = [
        conversation("Yard", "Gatekeeper", [0, 1, 6], [4, 2, 3]),
        stage("ToTheGate", children=[obj("Gate", [0, 1, 16], [box([4, 2, 2], True), comp("ReachToDestination", {
            "player": "Walker", "prefabInstructions": "Walk through the gate."})])]),
        stage("Wave", children=[obj("CraneSpot", [6, 1, 20], [box([2, 2, 2], True), comp("PlayAnimation", {
            "anim": "Wave", "animator": "Walker", "playOptions": PLAY_ON_TRIGGER})])]),
        pick_and_place("LoadParcel", "Yard", "Parcel",
                       pick_point("PickPoint", [10, 1, 9], PICKUP, carry=BOTH_HANDS_IK, anims=4),
                       pick_point("PlacePoint", [4, 1, 4], PLACE, spot=[0, -0.75, 1.4], anims=4),
                       "Load the parcel on the cart.", "Both hands! Now to the cart."),
    ]
    items = [item("Parcel", [10, 0.25, 8], "props/parcel", "crate", 0.6)]
    scenery = [speaker("Gatekeeper", 1.5, 8),
               obj("GatePostLeft", [-2.6, 1.5, 16], [box([0.6, 3, 0.6]), render("props/gate_post", "wall")]),
               obj("GatePostRight", [2.6, 1.5, 16], [box([0.6, 3, 0.6]), render("props/gate_post", "wall")]),
               obj("Crane", [8, 2, 22], [render("props/crane", "worker")]),
               obj("Cart", [4, 0.3, 6.2], [render("props/cart", "shelf")])] + walls(24)
    return level_object("Yard", "Get through the yard: speak to the gatekeeper first.", stages, items, scenery)


# ---- The harbour (level 13): a drive with stops, townsfolk who walk, sit and sleep, a cut scene.

CAR, BIKE = 0, 1
SIT_DOWN, GET_UP, SLEEP, WAKE_UP = 0, 1, 2, 3
ACT_ON_TRIGGER, ACT_ON_START = 0, 1
WALK, RUN = 0, 1


# An object drawn with a model of the given size; a solid one has a collider as big.
def shape(name, position, size, model, material, solid=True, **extra):
    return obj(name, position, ([box(size)] if solid else []) + [render(model, material)], **extra)


# Where the walker shows while driving: in the car's seat behind the windows, astride the bike.
SEATS = {0: ("characters/driver", [-0.4, 0.1, -0.26]), 1: ("characters/rider", [0, 0.65, -0.13])}


# The picture of a guide arrow, out ahead of the one who carries it so it points clear of them.
def guide_arrow():
    return obj("Shape", [0, 0, 1.7], [render("props/arrow", "marker")])


def vehicle(name, kind, position, trigger, body, entrance, framing, controller):
    seated, seat = SEATS[kind]
    return obj(name, position, [
        box(trigger, True),
        comp("Rigidbody", {"mass": 800, "useGravity": False, "freezeRotation": True}),
        comp(controller, enabled=False),
        comp("VehicleDriver", {"driverFigure": "./Driver"}),
        comp("AudioSource", {"clip": "engine_loop", "loop": True, "volume": 0.5}),
        comp("TakeLeaveVehicle", {
            "vehicleType": kind, "EnterCarButton": "HUD/EnterButton", "ExitCarButton": "HUD/ExitButton",
            "Player": "Walker", "m_Camera": "PlayerCamera", "JoyStick": "HUD/Joystick",
            "m_Enterance": "./Entrance", "Tags": ["Player"], "vehicleEnterCamSettings": framing,
            "m_RCCCanvas": "HUD/CarPanel", "m_Particles": "./Sparkles", "m_BikeCanvas": "HUD/BikePanel"})],
        [shape("Body", [0, 0, 0], body, "vehicles/" + name.lower(), name.lower(), tag=name),
         obj("Entrance", entrance), sparkles(),
         obj("Driver", seat, [render(seated, "walker_body")], active=False)]
        + ([obj("Arrow", [0, 1.4, 0], [comp("Pointer")], [guide_arrow()], active=False)]
           if kind == CAR else []),
        tag=name)


def townsperson(name, position, components=(), body=True):
    parts = [comp("Animator", {"controller": "human"})]
    if body:
        parts += [comp("CapsuleCollider", {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}),
                  comp("CharacterController", {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8})]
    made = obj(name, position, parts + list(components),
               [obj("Figure", [0, 0.9, 0], [render("characters/walker", "townsfolk")])], tag="NPC")
    return made


def patroller(name, position, route, motion):
    return townsperson(name, position, [
        comp("NavMeshAgent", {"speed": 2.0, "acceleration": 6.0, "radius": 0.4}),
        comp("HumanAIMovement", {"patrolPoints": route, "isPetrolling": True, "motion": motion,
                                 "walkSpeed": 2.0, "runSpeed": 4.0})])


def action(name, position, size, act, anim, when, model, spot):
    return obj(name, position, [box(size, True), comp("HumanActions", {
        "actType": act, "anim": anim, "perFormOn": when, "model": model, "actionPosition": spot})])


def town_square():
    route = [[10, 0, 2], [18, 0, 2], [18, 0, 18], [10, 0, 18]]
    people = "Levels/Harbour/Scenery/Square/"
    return obj("Square", None, None, [
        obj("Plaza", [14, 0, 10], [comp("WalkableSurface")], [
            shape("Pavement", [0, -0.45, 0], [12, 1, 24], "harbour/pavement", "pavement"),
            shape("Fountain", [0, 0.75, 0], [3, 1.5, 3], "harbour/fountain", "harbour_water")]),
        patroller("Stroller", [10, 0, 2], route, WALK),
        patroller("Jogger", [18, 0, 18], list(reversed(route)), RUN),
        shape("BenchNorth", [21.5, 0.25, 10], [1, 0.5, 2.5], "harbour/bench", "bench", solid=False),
        shape("BenchSouth", [21.5, 0.25, 16], [1, 0.5, 2.5], "harbour/bench", "bench", solid=False),
        shape("OfficeDesk", [21.5, 0.4, 4], [1, 0.8, 1.5], "props/desk", "bench", solid=False),
        obj("NorthSeat", [21.5, 0.3, 10], rotation=[0, -90, 0]),
        obj("SouthSeat", [21.5, 0.3, 16], rotation=[0, -90, 0]),
        obj("DeskSeat", [22.5, 0.3, 4], rotation=[0, -90, 0]),
        townsperson("Dockhand", [24, 0, 10]),
        townsperson("Sleeper", [24, 0, 16]),
        townsperson("Clerk", [24, 0, 4]),
        # A walker passing the north bench makes the dockhand sit there; the sleeper lies down at start
        # and wakes when someone jogs past; the clerk sits at the desk from the start.
        action("NorthBenchTrigger", [18, 1, 10], [2, 2, 3], SIT_DOWN, 0, ACT_ON_TRIGGER,
               people + "Dockhand", people + "NorthSeat"),
        action("SouthBenchStart", [24, 1, 20], [1, 1, 1], SLEEP, 1, ACT_ON_START,
               people + "Sleeper", people + "SouthSeat"),
        action("SouthBenchWake", [18, 1, 16], [2, 2, 3], WAKE_UP, 0, ACT_ON_TRIGGER,
               people + "Sleeper", people + "SouthSeat"),
        action("DeskStart", [24, 1, 0], [1, 1, 1], SIT_DOWN, 3, ACT_ON_START, people + "Clerk", people + "DeskSeat"),
    ])


def cut_scene():
    rig = "Levels/Harbour/Scenery/CutScene/"
    shots = [obj("Wide", [-8, 6, 2], [comp("VirtualCamera", {"priority": 5})]),
             obj("Side", [6, 2, 5], [comp("VirtualCamera", {"priority": 8})]),
             obj("Close", [0, 2, 0], [comp("VirtualCamera", {"priority": 10, "followOffset": [2, 1.5, -3]})])]
    return obj("CutScene", None, None, [
        obj("Volume", [-1, 1, 5.5], [box([6, 2, 3], True), comp("CutSceneOne", {
            "vCamera": "PlayerCamera", "cutSceneCineCam": rig + "CineCams", "cutSceneCamera": rig + "Camera"})]),
        obj("CineCams", None, None, shots, active=False),
        obj("Camera", [0, 3, -4], [comp("CameraBrain", {"rig": rig + "CineCams"})], active=False),
    ])


def harbour_gate():
    signs = "Levels/Harbour/Scenery/Gate/"
    return obj("Gate", None, None, [
        obj("Switch", [-1, 1, 2.5], [box([6, 2, 1], True), comp("GroupSwitch", {
            "groupOne": signs + "ClosedSign", "groupTwo": signs + "OpenSign"})]),
        shape("ClosedSign", [-4, 2, 3], [0.2, 1, 2], "harbour/sign", "sign_closed", solid=False),
        shape("OpenSign", [-4, 2, 3], [0.2, 1, 2], "harbour/sign", "sign_open", solid=False, active=False),
    ])


def drive_stage():
    stop = lambda name, z, fields: obj(name, [0, 1, z], [box([10, 4, 4], True), comp("PartialStop", dict(
        {"m_Particles": "./Sparkles", "blackScreen": "HUD/BlackScreen", "disableAfter": True}, **fields))],
        [sparkles(), shape("Line", [0, -0.95, 0], [10, 0.05, 0.5], "harbour/stop_line", "marker", solid=False)])
    return stage("DriveToHarbour", [comp("DriveToDestination", {
        "placeVehicleAtStartPoint": True, "vehicle": "Levels/Harbour/Scenery/Car",
        "vehicleParticles": "Levels/Harbour/Scenery/Car/Sparkles", "StartPoint": "./StartPoint",
        "partialStops": ["./PostOffice", "./Tunnel"], "endPoint": "./Quay",
        "playerArrow": "Walker/Arrow", "vehicleArrow": "Levels/Harbour/Scenery/Car/Arrow", "tag": "Car",
        "prefabInstructions": "Get in the car and drive to the quay."})], [
        obj("StartPoint", [0, 0.8, 12]),
        stop("PostOffice", 32, {"requiresPlayerExit": True}),
        stop("Tunnel", 62, {"requiresPlayerExit": False, "enableFinalDestinationAfterThis": True}),
        obj("Quay", [0, 1, 100], [box([12, 4, 6], True), comp("VehicleDestination", {"particle": "./Sparkles"})],
            [sparkles(), shape("Water", [0, -1.4, 6], [30, 0.2, 8], "harbour/water", "harbour_water", solid=False)],
            active=False),
    ])


def harbour():
    # The road and the pavement lie 5 cm above the floor, so their tops never flicker through its tiles.
    # The floor goes on under the road to the quay, and the sea spreads round it all below the floor's
    # top, so the road never runs on over the sky.
    land = shape("Land", None, [60, 1, 60], "props/ground", "floor")
    land["transform"] = {"position": [0, -0.5, 66], "scale": [1, 1, 1.2]}
    sea = shape("Sea", None, None, "harbour/water", "harbour_water", solid=False)
    sea["transform"] = {"position": [0, -0.7, 60], "scale": [14, 1, 50]}
    scenery = [
        land, sea,
        shape("Road", [0, -0.45, 65], [12, 1, 100], "harbour/road", "road"),
        vehicle("Car", CAR, [0, 0.8, 12], [4, 2, 6], [2, 1.2, 4], [-1.8, -0.8, 0], {"height": 4, "distance": 9, "angle": 0},
                "RCC_CarControllerV3"),
        vehicle("Bike", BIKE, [6, 0.6, 10], [3, 2, 4], [0.6, 1, 2], [-1.3, -0.6, 0], {"height": 3, "distance": 6, "angle": 0},
                "BikeControl"),
        obj("VehicleManager", None, [comp("VehicleManager", {
            "vehicles": ["Levels/Harbour/Scenery/Car", "Levels/Harbour/Scenery/Bike"]})]),
        town_square(), cut_scene(), harbour_gate(),
        obj("PostOfficeBuilding", [-11, 2, 27], [box([6, 4, 6]), render("harbour/post_office", "post_office")]),
        # The tunnel's walls stand beside the road; the car passes under its roof, and its mouth echoes.
        obj("TunnelMouth", [0, 1, 55], [box([10, 4, 2], True), comp("SoundTrigger", {"clip": "tunnel", "tags": ["Car"]})]),
        obj("TunnelPortal", [0, 3.5, 62], [render("harbour/tunnel", "wall")], [
            obj("LeftWall", [-7.1, 0, 0], [box([1.8, 7, 12])]), obj("RightWall", [7.1, 0, 0], [box([1.8, 7, 12])])]),
    ]
    return level_object("Harbour", "Drive to the quay: walk to the car, stop at the post office, then on through the tunnel.",
                        [drive_stage()], [], scenery)


def vehicle_controls():
    def panel(name, target):
        driver = "Levels/Harbour/Scenery/" + target
        # The buttons alone: a panel picture would dim the whole road.
        return obj(name, None, None, [
            button("Throttle", [1060, 40, 180, 110], driver, "VehicleDriver", "Throttle", "Gas"),
            button("Brake", [860, 40, 180, 110], driver, "VehicleDriver", "Brake", "Brake"),
            button("Left", [60, 60, 160, 120], driver, "VehicleDriver", "SteerLeft", "Left"),
            button("Right", [240, 60, 160, 120], driver, "VehicleDriver", "SteerRight", "Right")], active=False)
    registry = "Levels/Harbour/Scenery/VehicleManager"
    # The right-hand column, bottom to top: pick, talk, get in or out, then the race HUD's "?" and pause.
    return [button("EnterButton", [1000, 390, 220, 90], registry, "VehicleManager", "EnterVehicle", "Get in",
                   active=False),
            button("ExitButton", [1000, 390, 220, 90], registry, "VehicleManager", "LeaveVehicle", "Get out",
                   active=False),
            panel("CarPanel", "Car"), panel("BikePanel", "Bike")]


STICK_RECT = [60, 60, 240, 240]  # the on-screen stick, bottom left of the 1280x720 screen


def screen_rect(made):
    """The rectangle a HUD object is drawn in, set on its own components or on its prefab's; None without one."""
    fields = [c.get("fields", {}) for c in made.get("components", [])] + list(made.get("set", {}).values())
    return next((f["screenRect"] for f in fields if "screenRect" in f), None)


def drawn_paths(parent, objects):
    """The paths of the objects (and their children) with a rectangle of their own."""
    paths = []
    for made in objects:
        path = parent + "/" + made["name"]
        if screen_rect(made):
            paths.append(path)
        paths += drawn_paths(path, made.get("children", []))
    return paths


def hud(race_hud):
    keep = {c["name"]: c for c in race_hud["children"] if "name" in c}
    widgets = [
        keep["BlackScreen"],
        # The stick is drawn on the square that takes the finger.
        obj("Joystick", None, [comp("Image", {"sprite": "joystick", "screenRect": STICK_RECT}),
                               comp("Joystick", {"screenRect": STICK_RECT})]),
        keep["TimePanel"], keep["InfoButton"], keep["PauseButton"],
        button("PickButton", [1000, 160, 220, 100], "Walker", "PlayerController", "PickUpItem", "Pick / Drop",
               active=False),
        button("TalkButton", [1000, 280, 220, 90], "Walker", "PlayerTalk", "Talk", "Talk", active=False),
        # Conversation lines along the bottom and task notices at the top, clear of the stick and the buttons.
        obj("TalkPanel", None, [comp("Image", {"sprite": "panel", "screenRect": [320, 20, 660, 150]})],
            [label("Line", "", 28)], active=False),
        obj("NoticePanel", None, [comp("Image", {"sprite": "panel", "screenRect": [320, 550, 640, 100]})],
            [label("Text", "", 28)], active=False),
    ] + vehicle_controls()
    # The next place to go, at the screen's edge while it is out of view, never over a button or a panel.
    marker = obj("GuideMarker", None, [comp("OffScreenMarker", {
        "guides": ["Walker/Arrow", "Levels/Harbour/Scenery/Car/Arrow"], "view": "PlayerCamera",
        "dot": "HUD/GuideMarker/Dot", "keepClear": drawn_paths("HUD", widgets)})],
        [obj("Dot", None, [comp("Image", {"sprite": "guide_marker"})], active=False)])
    return obj("HUD", None, [comp("Canvas")], widgets + [marker])


def story_scene():
    race = json.load(open(os.path.join(CONTENT, "scenes", "main_scene.json")))
    by_name = {o["name"]: o for o in race["objects"]}
    manager = by_name["GameManager"]["components"][0]["fields"]
    fields = {key: manager[key] for key in (
        "playerJoyStick", "blackScreen", "infoButton", "timePanel", "ohno", "Click", "FailAudio", "successAudio",
        "successPanel", "skipPanel", "failedPanel", "pausePanel", "startPanel", "rateusPanel", "infoPanel")}
    fields.update({"player": "Walker", "playerCamera": "PlayerCamera", "winCoins": STORY["winCoins"], "levels": [
        {"state": 0, "number": FIRST_STORY_NUMBER + i, "levelObject": "Levels/" + name}
        for i, name in enumerate(("Warehouse", "Yard", "Harbour"))]})
    return {"objects": [
        obj("Music", None, [comp("SceneMusic", {"clip": "music_race"})]),
        obj("GameManager", None, [comp("InteractionGameManager", fields), comp("AudioSource"), comp("CLProgress"),
                                  comp("watchvideo")]),
        obj("PlayerCamera", [0, 3.5, -6], [comp("ChaseCamera", {
            "target": "Walker", "height": 3.5, "distance": 6, "turnRate": 70, "followSharpness": 6,
            "clearance": 0.4}),
                                           comp("RotateAroundObject", {"axis": [0, 1, 0], "angle": 1},
                                                enabled=False),
                                           comp("BikeCamera", enabled=False)]),
        {"prefab": "characters/walker", "name": "Walker",
         "set": {"PlayerController": {"pickDropButton": "HUD/PickButton"}}},
        obj("Ground", [0, -0.5, 0], [box([60, 1, 60]), render("props/ground", "floor")]),
        hud(by_name["HUD"]),
        by_name["Popups"],
        obj("Levels", None, None, [warehouse(), yard(), harbour()]),
    ]}


def main():
    STORY.update(load_story_data())
    path = os.path.join(CONTENT, "scenes", "story_scene.json")
    with open(path, "w") as out:
        json.dump(story_scene(), out, indent=1)
        out.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    main()
