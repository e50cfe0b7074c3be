#!/usr/bin/env python3
"""levelgen: writes the race scene and the level select of Finwhirl's content, for any number of levels.

    tools/levelgen.py [--force] [--no-check] [--jobs N] [--finwhirl PROGRAM] [CONTENT_DIR]

The levels' data (course straights and turns, obstacles, rival speeds, time limits, start-ups, and the
coins a won level pays) live in CONTENT_DIR/levels/race_levels.json; this script turns them into
CONTENT_DIR/scenes/main_scene.json, crazy_level_scene.json and the level icons' sprite list
sprites/level_icons.json. CONTENT_DIR defaults to the bundled content folder beside this script.

Each level is a course of straights joined by S-shaped pairs of turns, swum in four lanes: the player's
and three rivals'. Obstacles ("Up": leap over, "Down": dive under) stand only in the player's lane,
each with a pair of swipe activators around it; reef walls ("Terrain") flank the course; every lane
has its own turn triggers.

Before anything is written, the new files are checked in a copy of the content folder with
`finwhirl validate` and then `finwhirl balance --check`, the game's own race run by its bot: every level
must be won at a brisk tap rhythm and lost at a slow one. The generated scenes carry a stamp; a scene
edited by hand since it was generated is not overwritten without --force.
"""

import argparse
import hashlib
import json
import math
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parent.parent
LEVEL_DATA = Path("levels") / "race_levels.json"
LEVEL_ICONS = Path("sprites") / "level_icons.json"

LANE_OFFSETS = {"Player": 0.0, "AI1": -8.0, "AI2": 8.0, "AI3": 16.0}
RIVALS = ["AI1", "AI2", "AI3"]
RIVAL_LOOKS = {"AI1": ("beasts/whale", "rival_whale"), "AI2": ("beasts/dolphin", "rival_dolphin"),
               "AI3": ("beasts/crocodile", "rival_crocodile")}  # (model, material)
TURN_CUT = 12.0  # a turn's curve starts and ends this far from its corner
# After a turn: rivals skip one waypoint more than the player at a turn start, so each lane has two.
AFTER_TURN = (6.0, 14.0)
# An obstacle needs room on its straight: the swipe sign comes on 25 before it (past the waypoints after
# a turn) and goes off 16 after it (before the next turn).
SWIPE_ON_BEFORE, SWIPE_OFF_AFTER = 25.0, 16.0
SWIPE_ARROW = [592, 470, 96, 128]  # the swipe arrow on the 1280x720 screen, above the beast
OBSTACLE_LAYER = 8  # the player's look-ahead ray sees this layer only
TERRAIN_LAYER = 9
FINISH_BEFORE_END = 30.0
# Beast kind -> (prefab, costume materials by costume index); kind order is the shop's.
BEASTS = [("shark", ["shark_plain", "shark_tiger", "shark_gold"]),
          ("whale", ["whale_plain", "whale_orca", "whale_gold"]),
          ("dolphin", ["dolphin_plain", "dolphin_rose", "dolphin_gold"]),
          ("crocodile", ["crocodile_plain", "crocodile_albino", "crocodile_gold"])]

LEVELS = {}  # level number -> its record from the level data file, filled by load_levels
ECONOMY = {}  # the level data file's other values: "winCoins"


def load_levels(content):
    """Reads the level data file of a content folder into LEVELS; exits with a message when it is wrong."""
    path = content / LEVEL_DATA
    try:
        data = json.loads(path.read_text())
        records = data["levels"]
    except (OSError, ValueError, KeyError, TypeError) as error:
        sys.exit("levelgen: cannot read the level data %s: %s" % (path, error))
    LEVELS.clear()
    for record in records:
        missing = {"number", "straights", "turns", "obstacles", "rivalSpeeds", "timeLimit", "startUpExtension"} - set(record)
        if missing:
            sys.exit("levelgen: %s: level %s lacks %s" % (path, record.get("number", "?"), ", ".join(sorted(missing))))
        if len(record["turns"]) != len(record["straights"]) - 1 or len(record["rivalSpeeds"]) != len(RIVALS):
            sys.exit("levelgen: %s: level %d needs one turn fewer than straights and %d rival speeds"
                     % (path, record["number"], len(RIVALS)))
        fault = value_fault(record)
        if fault:
            sys.exit("levelgen: %s: /levels/%d/%s" % (path, records.index(record), fault))
        LEVELS[record["number"]] = record
    win_coins = data.get("winCoins")
    if not isinstance(win_coins, int) or isinstance(win_coins, bool) or win_coins <= 0:
        sys.exit("levelgen: %s: /winCoins: expected whole coins above 0, found %s" % (path, json.dumps(win_coins)))
    ECONOMY["winCoins"] = win_coins


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def value_fault(record):
    """The first value of a level record that cannot make a level, as 'pointer: expected X, found Y'."""
    def wrong(where, expected, value):
        return "%s: expected %s, found %s" % (where, expected, json.dumps(value))
    for key, expected in (("straights", "a length above 0"), ("rivalSpeeds", "a speed above 0")):
        for i, value in enumerate(record[key]):
            if not is_number(value) or value <= 0:
                return wrong("%s/%d" % (key, i), expected, value)
    for i, value in enumerate(record["turns"]):
        if not is_number(value):
            return wrong("turns/%d" % i, "an angle in degrees", value)
    limit = record["timeLimit"]
    if limit is not None and (not is_number(limit) or limit <= 0):
        return wrong("timeLimit", "seconds above 0 or null", limit)
    for i, hurdle in enumerate(record["obstacles"]):
        if not isinstance(hurdle, dict) or hurdle.get("kind") not in ("Up", "Down") \
                or hurdle.get("straight") not in range(len(record["straights"])) or not is_number(hurdle.get("at")):
            return wrong("obstacles/%d" % i, "{\"straight\": a straight's index, \"at\": metres, \"kind\": \"Up\" or \"Down\"}", hurdle)
    return None


# ---- Geometry on the water plane: (x, z) pairs, headings in degrees from +z towards +x ----

def direction(heading):
    return (math.sin(math.radians(heading)), math.cos(math.radians(heading)))


def right_of(d):
    return (d[1], -d[0])


def add(a, b, scale=1.0):
    return (a[0] + b[0] * scale, a[1] + b[1] * scale)


def centerline(level):
    """Corner points and headings of the course's middle line (the player's lane)."""
    straights, turns = LEVELS[level]["straights"], LEVELS[level]["turns"]
    heading, point = 0.0, (0.0, 0.0)
    corners, headings = [point], [heading]
    for i, length in enumerate(straights):
        point = add(point, direction(heading), length)
        corners.append(point)
        if i < len(turns):
            heading -= turns[i]  # a left turn turns the heading towards -x
            headings.append(heading)
    return corners, headings


def lane_point(corners, headings, i, offset):
    """Corner i of the lane at the given offset to the right of the middle line (mitred)."""
    if i == 0 or i == len(corners) - 1:
        return add(corners[i], right_of(direction(headings[min(i, len(headings) - 1)])), offset)
    before, after = right_of(direction(headings[i - 1])), right_of(direction(headings[i]))
    dot = 1.0 + direction(headings[i - 1])[0] * direction(headings[i])[0] + \
        direction(headings[i - 1])[1] * direction(headings[i])[1]
    return add(corners[i], ((before[0] + after[0]) / dot, (before[1] + after[1]) / dot), offset)


def lane_plan(level, lane):
    """The lane's waypoints, turns and (player lane) obstacles, in swimming order."""
    corners, headings = centerline(level)
    straights = LEVELS[level]["straights"]
    obstacles = [(o["straight"], o["at"], o["kind"]) for o in LEVELS[level]["obstacles"]]
    offset = LANE_OFFSETS[lane]
    waypoints, turns, hurdles = [], [], []
    for i in range(len(straights)):
        start = lane_point(corners, headings, i, offset)
        d = direction(headings[i])
        if i > 0:
            p3 = add(start, d, TURN_CUT)
            waypoints += [add(p3, d, after) for after in AFTER_TURN]
        for index, along, kind in obstacles:
            if index == i and lane == "Player":
                spot = add(start, d, along)
                hurdles.append((spot, headings[i], kind))
                waypoints.append(add(spot, d, 12.0))
        end = lane_point(corners, headings, i + 1, offset)
        if i + 1 < len(straights):
            after = direction(headings[i + 1])
            p1 = add(end, d, -TURN_CUT)
            turns.append((p1, end, add(end, after, TURN_CUT), headings[i], headings[i + 1]))
            waypoints.append(add(p1, d, 3.0))
        else:
            waypoints.append(end)
    return waypoints, turns, hurdles


# ---- Scene objects ----

def xyz(p, y=0.0):
    return [round(p[0], 3), round(y, 3), round(p[1], 3)]


def placed(name, p, heading=0.0, y=0.0, **rest):
    obj = {"name": name, "transform": {"position": xyz(p, y)}}
    if heading:
        obj["transform"]["rotation"] = [0, round(heading, 3), 0]
    obj.update(rest)
    return obj


def trigger_box(size):
    return [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": size}},
            {"type": "TriggerGizmos", "fields": {"shape": 0}}]


def renderer(model, material=None):
    fields = {"model": model}
    if material:
        fields["material"] = material
    return {"type": "MeshRenderer", "fields": fields}


def course(lane, waypoints):
    # Markers help when laying out a course; the race hides them.
    marker = renderer("course/waypoint", "waypoint_player" if lane == "Player" else "waypoint_rival")
    drawing = {"type": "DrawingWaypoint", "fields": {"myTransform": ".", "disableMeshOnRunTime": True}}
    return {"name": lane + "Course", "components": [drawing],
            "children": [placed("W%d" % i, p, components=[marker]) for i, p in enumerate(waypoints)]}


def turn_group(lane, index, turn):
    p1, p2, p3, heading_in, heading_out = turn
    return {"name": "%sTurn%d" % (lane, index + 1), "children": [
        placed("TurnStart", p1, heading_in, tag="TurnStart",
               components=trigger_box([4, 20, 3]) + [{"type": "TurnPoints", "fields": {
                   "p1": "../P1", "p2": "../P2", "p3": "../P3"}}]),
        placed("TurnEnd", add(p3, direction(heading_out), 2.0), heading_out, tag="TurnEnd",
               components=trigger_box([4, 20, 3])),
        placed("P1", p1), placed("P2", p2), placed("P3", p3)]}


def obstacle(index, hurdle):
    spot, heading, kind = hurdle
    # A rock reaches up to just above the swimming line; a log hangs down to just below it.
    centre, height = (-3.9, 10.2) if kind == "Up" else (3.7, 10.6)
    name = ("Rock%d" if kind == "Up" else "Log%d") % (index + 1)
    look = renderer("obstacles/rock", "obstacle_rock") if kind == "Up" else renderer("obstacles/log_gate", "obstacle_log")
    return placed(name, spot, heading, y=centre, tag=kind, layer=OBSTACLE_LAYER,
                  components=[{"type": "BoxCollider", "fields": {"size": [6, height, 3]}}, look])


def reefs(level):
    """Reef walls beside the outer lanes, half way along every straight: terrain to keep clear of."""
    corners, headings = centerline(level)
    sides = (min(LANE_OFFSETS.values()) - 8.0, max(LANE_OFFSETS.values()) + 8.0)
    walls = []
    for i, heading in enumerate(headings):
        middle = add(corners[i], direction(heading), math.dist(corners[i], corners[i + 1]) / 2)
        for side in sides:
            walls.append(placed("Reef%d" % (len(walls) + 1), add(middle, right_of(direction(heading)), side),
                                heading, y=-4.0, tag="Terrain", layer=TERRAIN_LAYER,
                                components=[{"type": "BoxCollider", "fields": {"size": [2, 12, 30]}},
                                            renderer("course/reef_wall", "reef")]))
    return walls


def swipe_activators(index, hurdle):
    spot, heading, _ = hurdle
    d = direction(heading)
    fields = {"type": "SwipeActivator", "fields": {"swipe": "HUD/SwipeHint"}}
    return [placed("SwipeOn%d" % (index + 1), add(spot, d, -SWIPE_ON_BEFORE), heading,
                   components=trigger_box([4, 20, 2]) + [fields]),
            placed("SwipeOff%d" % (index + 1), add(spot, d, SWIPE_OFF_AFTER), heading,
                   components=trigger_box([4, 20, 2]) + [fields])]


def finish_line(level):
    corners, headings = centerline(level)
    d = direction(headings[-1])
    middle = sum(LANE_OFFSETS.values()) / len(LANE_OFFSETS)
    width = max(LANE_OFFSETS.values()) - min(LANE_OFFSETS.values()) + 12
    spot = add(add(corners[-1], d, -FINISH_BEFORE_END), right_of(d), middle)
    return placed("FinishLine", spot, headings[-1],
                  components=trigger_box([width, 20, 2]) + [{"type": "FinishLine", "fields": {
                      "FinishParticles": "./Confetti", "FinishCamParicles": "./CameraConfetti",
                      "finishSound": "finish"}}, renderer("course/finish_line")],
                  children=[{"name": "Confetti", "active": False},
                            {"name": "CameraConfetti", "active": False}])


def rival(lane, speed, start):
    return placed(lane, start, prefab="swimmers/opponent",
                  set={"MyWayPointManager": {"waypoint": "../../Courses/%sCourse" % lane, "speed": speed}},
                  overrides={"Body": {"set": {"MeshRenderer": dict(zip(("model", "material"), RIVAL_LOOKS[lane]))}}})


def instructions(level):
    hurdles = len(LEVELS[level]["obstacles"])
    text = "Tap left and right in turn to swim. Swipe when the sign shows: %d obstacle%s ahead." % (
        hurdles, "" if hurdles == 1 else "s")
    if LEVELS[level]["timeLimit"] is not None:
        text += " Beat the clock too!"
    return text


def level_object(level):
    record = LEVELS[level]
    speeds = record["rivalSpeeds"]
    plans = {lane: lane_plan(level, lane) for lane in LANE_OFFSETS}
    corners, headings = centerline(level)
    manager = {"actionPrefabs": [{"order": 0, "prefab": "./Countdown"}, {"order": 1, "prefab": "./Race"}],
               "instructions": instructions(level), "startWait": 3,
               "useStartUpExtension": record["startUpExtension"]}
    if record["timeLimit"] is not None:
        manager.update({"useTime": True, "time": record["timeLimit"]})
    components = [{"type": "LevelManager", "fields": manager}]
    if record["startUpExtension"]:
        components.append({"type": "LevelStartUpExtension", "fields": {
            "AfterLevel5": "Scenery/AfterLevel5", "BeforeLevel5": "Scenery/BeforeLevel5", "Ships": "Scenery/Ships"}})
    hurdles = plans["Player"][2]
    return {"name": "Level%d" % level, "active": False, "components": components, "children": [
        placed("PlayerPosition", lane_point(corners, headings, 0, 0.0)),
        {"name": "Courses", "children": [course(lane, plans[lane][0]) for lane in LANE_OFFSETS]},
        {"name": "Turns", "children": [turn_group(lane, i, t) for lane in LANE_OFFSETS
                                       for i, t in enumerate(plans[lane][1])]},
        {"name": "Obstacles", "children": [obstacle(i, h) for i, h in enumerate(hurdles)] + reefs(level)},
        {"name": "SwipeActivators", "children": [a for i, h in enumerate(hurdles) for a in swipe_activators(i, h)]},
        {"name": "Opponents", "children": [
            rival(lane, speeds[i], lane_point(corners, headings, 0, LANE_OFFSETS[lane]))
            for i, lane in enumerate(RIVALS)]},
        {"name": "Countdown", "active": False, "components": [{"type": "StartCountDown", "fields": {
            "m_RacePanel": "HUD/RacePanel", "swimPanel": "HUD/SwimPanel", "speedPanel": "HUD/SpeedPanel",
            "tapButtons": ["HUD/TapLeft", "HUD/TapRight"],
            "countSound": ["count_1", "count_1", "count_2", "count_3"],
            "participants": ["../Opponents/" + lane for lane in RIVALS],
            "playerWayPoint": "../Courses/PlayerCourse"}}]},
        {"name": "Race", "active": False, "children": [finish_line(level)]},
    ]}


# ---- The rest of the race scene ----

def button(name, rect, operation, label, target="GameManager", component="InteractionGameManager", **rest):
    made = {"prefab": "ui/button", "name": name,
            "set": {"Button": {"screenRect": rect, "onClick": [
                {"target": target, "component": component, "operation": operation}]}},
            "overrides": {"Label": {"set": {"Text": {"text": label}}}}}
    made.update(rest)
    return made


def label(name, text, size=28, rect=None, **rest):
    made = {"prefab": "ui/label", "name": name, "set": {"Text": {"text": text, "fontSize": size}}}
    if rect:
        made["set"]["Text"]["screenRect"] = rect  # on the 1280x720 screen, origin bottom left
    made.update(rest)
    return made


def image(name, sprite, rect=None, color=None, **rest):
    fields = {"sprite": sprite} if sprite else {}
    made = {"name": name, "components": [{"type": "Image", "fields": fields}] + rest.pop("components", [])}
    if rect:
        fields["screenRect"] = rect
    if color:
        fields["color"] = color
    made.update(rest)
    return made


def popup(name, controller, body, buttons, extra_components=(), body_rect=None):
    text = {"text": body}
    if body_rect:
        text["screenRect"] = body_rect
    made = {"prefab": "ui/popup", "name": name, "overrides": {"Body": {"set": {"Text": text}}},
            "children": buttons}
    if controller:
        made["set"] = {"Animator": {"controller": controller}}
    if extra_components:
        made["components"] = list(extra_components)
    return made


# Music and effects volume steps with their read-outs, for a panel at `path`.
def volume_controls(path):
    def control(name, x, down, up):
        return [label(name + "Label", name, 26, [x, 420, 220, 50]),
                button(name + "Down", [x, 360, 100, 60], down, "-", path, "VolumeControls"),
                button(name + "Up", [x + 120, 360, 100, 60], up, "+", path, "VolumeControls")]
    component = {"type": "VolumeControls", "fields": {
        "musicLabel": path + "/MusicLabel", "effectsLabel": path + "/EffectsLabel",
        "musicDown": path + "/MusicDown", "musicUp": path + "/MusicUp",
        "effectsDown": path + "/EffectsDown", "effectsUp": path + "/EffectsUp"}}
    return component, control("Music", 260, "MusicDown", "MusicUp") + control("Effects", 800, "EffectsDown", "EffectsUp")


def game_manager():
    panels = {key: "Popups/" + name for key, name in [
        ("successPanel", "SuccessPanel"), ("skipPanel", "SkipPanel"), ("failedPanel", "FailedPanel"),
        ("pausePanel", "PausePanel"), ("startPanel", "StartPanel"), ("rateusPanel", "RateUsPanel"),
        ("infoPanel", "InfoPanel")]}
    manager = {"player": "Beasts/Shark", "playerCamera": "PlayerCamera", "playerJoyStick": "HUD/Joystick",
               "blackScreen": "HUD/BlackScreen", "infoButton": "HUD/InfoButton", "timePanel": "HUD/TimePanel",
               "ohno": "ohno", "Click": "click", "FailAudio": "fail", "successAudio": "success",
               "lossReasonLabels": ["Popups/FailedPanel/Reason", "Popups/SkipPanel/Reason"],
               "levels": [{"state": 0, "number": n, "levelObject": "Levels/Level%d" % n} for n in sorted(LEVELS)],
               "winCoins": ECONOMY["winCoins"]}
    manager.update(panels)
    framings = [{"height": 3, "distance": 8, "angle": 0}, {"height": 4.5, "distance": 11, "angle": 0},
                {"height": 3, "distance": 7, "angle": 0}, {"height": 2.5, "distance": 8, "angle": 0}]
    beast_choice = {"playerCamera": "PlayerCamera", "useInApp": True, "camSettings": framings,
                    "Players": ["Beasts/" + beast.capitalize() for beast, _ in BEASTS]}
    beast_choice.update(zip(["playerOne", "playerTwo", "playerThree", "playerFour"],
                            [costumes for _, costumes in BEASTS]))
    return {"name": "GameManager", "components": [
        {"type": "InteractionGameManager", "fields": manager},
        {"type": "AudioSource"},
        {"type": "CLProgress"},
        {"type": "MultiplePlayersController", "fields": beast_choice},
        {"type": "watchvideo"}]}


def camera():
    return {"name": "PlayerCamera", "transform": {"position": [0, 3, -8]}, "components": [
        {"type": "Camera", "fields": {"fieldOfView": 60, "backgroundColor": [0.45, 0.72, 0.93, 1]}},
        {"type": "ChaseCamera", "fields": {"target": "Beasts/Shark", "height": 3, "distance": 8}},
        {"type": "SpeedLens"},
        {"type": "RotateAroundObject", "enabled": False, "fields": {"axis": [0, 1, 0], "angle": 1}},
        {"type": "CameraShake", "enabled": False, "fields": {"amplitude": 0.35}}]}


def scenery():
    return {"name": "Scenery", "children": [
        # Scenery lies under the courses (below the deepest dive) or beside them (boats).
        {"name": "BeforeLevel5", "children": [
            placed("CoralGarden", (0, 200), y=-12, components=[renderer("scenery/coral_garden")]), {"name": "SunBeams"}]},
        {"name": "AfterLevel5", "active": False, "children": [
            placed("KelpForest", (0, 200), y=-9, components=[renderer("scenery/kelp_forest")]), {"name": "DeepGlow"}]},
        {"name": "Ships", "children": [
            placed("Sailboat", (-130, 160), 30, y=1.5, components=[renderer("scenery/sailboat")]),
            placed("FishingBoat", (140, 260), -60, y=1.5, components=[renderer("scenery/fishing_boat")])]},
        {"name": "Sun", "transform": {"rotation": [50, 30, 0]}, "components": [{"type": "Light"}]},
        {"name": "Seabed", "tag": "Terrain", "layer": TERRAIN_LAYER, "transform": {"position": [0, -14, 250]},
         "components": [{"type": "BoxCollider", "fields": {"size": [600, 2, 800]}}, renderer("course/seabed", "seabed")]},
        # The sea's surface shows in everything drawn through it; it has no mesh of its own.
        {"name": "Water", "transform": {"position": [0, 0, 250]}, "components": [{"type": "WaterSurface"}]}]}


# A dark plate under a HUD label that shows over the race itself, so it reads over bright water and dark
# reef alike.
def plated(name, text, size, rect, **rest):
    return label(name, text, size, rect, components=[{"type": "Image", "fields": {"sprite": "panel", "screenRect": rect}}],
                 **rest)


def hud():
    tap = lambda name, rect, operation: button(name, rect, operation, name[3:], "HUD", "HUDEventListener",
                                               active=False)
    return {"name": "HUD", "tag": "Swipe", "components": [
        {"type": "Canvas"},
        {"type": "SwipeManager", "enabled": False, "fields": {
            "mobileControls": True, "swipesHelpers": ["HUD/SwipeHint"]}},
        {"type": "HUDEventListener", "fields": {
            "mobileControls": False, "tooEarly": "HUD/TooEarly", "leftButton": "HUD/TapLeft",
            "rightButton": "HUD/TapRight"}},
        {"type": "BoostManager", "fields": {
            "boostCovers": ["HUD/SwimPanel/Boost/Base", "HUD/SwimPanel/Boost/Gauge"],
            "staminabooster": "HUD/SwimPanel/Boost/Notice"}}], "children": [
        image("BlackScreen", "black"),
        # The walking joystick of story levels: a race is swum with taps, so it stays hidden.
        image("Joystick", "joystick", [40, 290, 140, 140], active=False),
        image("TimePanel", "panel", [30, 500, 240, 80], active=False, children=[
            image("Icon", "timer", [40, 510, 60, 60]), label("Label", "2:30", 36, [100, 500, 160, 80])]),
        button("InfoButton", [1160, 500, 100, 100], "ShowInstructnions", "?", active=False),
        button("PauseButton", [1160, 620, 100, 80], "PauseMenu", "II"),
        {"name": "RacePanel", "active": False, "components": [{"type": "AudioSource"}],
         "children": [plated("Count", "3", 120, [440, 280, 400, 160])]},
        {"name": "SwimPanel", "active": False, "children": [
            image("Stamina", "backdrop", [40, 590, 380, 44], children=[image("Bar", "stamina_bar", [48, 598, 364, 28])]),
            image("Hits", "backdrop", [40, 536, 200, 44], components=[{"type": "HitsLeft", "fields": {"label": "HUD/SwimPanel/Hits/Count"}}],
                  children=[label("Count", "Hits left: 4", 26, [40, 536, 200, 44])]),
            button("Boost", [560, 40, 160, 100], "OnClickStaminaBoost", "Boost", "HUD", "HUDEventListener",
                   children=[image("Base", "boost_base"), image("Gauge", "boost_gauge"),
                             plated("Notice", "Stamina boost!", 32, [440, 150, 400, 60], active=False)])]},
        tap("TapLeft", [40, 40, 260, 220], "OnLeftTap"),
        tap("TapRight", [980, 40, 260, 220], "OnRightTap"),
        {"name": "SpeedPanel", "active": False,
         "components": [{"type": "PlayerSpeed", "fields": {"speed": "HUD/SpeedPanel/Value"}}],
         "children": [image("Backdrop", "backdrop", [1060, 262, 180, 98]),
                      label("Value", "10.0", 40, [1060, 300, 180, 60]), label("Unit", "knots", 20, [1060, 262, 180, 40])]},
        image("HitEffect", "hit_effect", active=False),
        # The swipe sign: on from a swipe activator to the next one (past the obstacle), gone at a swipe;
        # inside it the look-ahead shows the arrow of the way out. Both sit above the beast, which swims
        # in the middle of the screen, and the sign itself is clear.
        image("SwipeHint", None, [560, 440, 160, 200], active=False, color=[1, 1, 1, 0],
              children=[image("UpHint", "swipe_up", SWIPE_ARROW, active=False),
                        image("DownHint", "swipe_down", SWIPE_ARROW, active=False)]),
        # A swipe made before the sign shows is not taken and gets the too-early sign.
        plated("TooEarly", "Too early! Swipe when the swipe sign shows.", 30, [290, 220, 700, 60], active=False)]}


# A failure pop-up's headline above the reason of the loss, both clear of its buttons.
HEADLINE_RECT, REASON_RECT = [280, 420, 720, 150], [280, 290, 720, 110]


def popups():
    watch = button("Watch", [380, 160, 240, 90], "SkipYesButton", "Watch video",
                   components=[{"type": "RewardedVideoButton", "fields": {
                       "onWatched": [{"target": "GameManager", "component": "watchvideo",
                                      "operation": "ifVideoWatched"}],
                       "onNotWatched": [{"target": "GameManager", "component": "watchvideo",
                                         "operation": "ifVideoNotWatched"}]}}])
    watch["set"]["Button"]["onClick"].append(
        {"target": "Popups/SkipPanel/Watch", "component": "RewardedVideoButton", "operation": "Show"})
    volume, volume_buttons = volume_controls("Popups/PausePanel")
    return {"name": "Popups", "components": [{"type": "Canvas", "fields": {"sortingOrder": 10}}], "children": [
        popup("StartPanel", "start_panel", "", [button("Go", [520, 160, 240, 90], "startok", "Go!")]),
        popup("InfoPanel", "info_panel", "", [button("Close", [520, 160, 240, 90], "HideInstructions", "OK")]),
        popup("SuccessPanel", "success_panel", "You won! +1000 coins", [
            button("Next", [790, 160, 220, 90], "Next", "Next"),
            button("Restart", [530, 160, 220, 90], "Restart", "Again"),
            button("Home", [270, 160, 220, 90], "Home", "Home")]),
        # The headline names no cause: the reason beneath it says why this race was lost.
        popup("FailedPanel", "fail_panel", "Oh no!", [
            label("Reason", "", 28, REASON_RECT),
            button("Restart", [660, 160, 240, 90], "Restart", "Try again"),
            button("Home", [380, 160, 240, 90], "Home", "Home")], body_rect=HEADLINE_RECT),
        popup("SkipPanel", "fail_panel", "Stuck? Watch a video to skip this level.", [
            label("Reason", "", 28, REASON_RECT),
            watch, button("NoThanks", [660, 160, 240, 90], "skipno", "No thanks")], body_rect=HEADLINE_RECT),
        popup("PausePanel", "pause_panel", "Paused", [
            button("Resume", [520, 390, 240, 90], "Resume", "Resume"),
            button("Restart", [520, 280, 240, 90], "Restart", "Restart"),
            button("Home", [520, 170, 240, 90], "Home", "Home")] + volume_buttons, [volume],
            body_rect=[280, 500, 720, 90]),
        popup("RateUsPanel", None, "Enjoying Finwhirl? Rate us!", [
            button("Rate", [380, 160, 240, 90], "Rateus", "Rate"),
            button("Later", [660, 160, 240, 90], "later", "Later")])]}


def music(clip):
    return {"name": "Music", "components": [{"type": "SceneMusic", "fields": {"clip": clip}}]}


def race_scene():
    return {"objects": [
        game_manager(), camera(), music("music_race"),
        {"name": "Beasts", "children": [{"prefab": "beasts/" + beast} for beast, _ in BEASTS]},
        scenery(),
        {"name": "Levels", "children": [level_object(n) for n in sorted(LEVELS)]},
        hud(), popups()]}


# ---- The level select's grid of level buttons ----

# Ten levels sit in two rows of five 180 x 180 buttons, 210 apart across and 220 down, from the left
# edge 140 and the top edge 560 of the 1280 x 720 screen; more levels get the same grid scaled down to
# the same room, in the number of columns that keeps the buttons largest.
GRID_LEFT, GRID_TOP, GRID_WIDTH, GRID_HEIGHT = 140, 560, 1020, 400
BUTTON_SIZE, PITCH_ACROSS, PITCH_DOWN = 180, 210, 220


def grid_scale(columns, rows):
    needed_width = columns * PITCH_ACROSS - (PITCH_ACROSS - BUTTON_SIZE)
    needed_height = rows * PITCH_DOWN - (PITCH_DOWN - BUTTON_SIZE)
    return min(1.0, GRID_WIDTH / needed_width, GRID_HEIGHT / needed_height)


def level_button_rects(count):
    """Screen rectangles [x, y, width, height] (origin bottom left) of count level buttons, in order."""
    if count == 0:
        return []
    # Of the column counts that give the largest buttons, the widest (so ten levels make rows of five).
    columns = max(range(1, count + 1), key=lambda c: (grid_scale(c, math.ceil(count / c)), c))
    scale = grid_scale(columns, math.ceil(count / columns))
    size = round(BUTTON_SIZE * scale)
    return [[round(GRID_LEFT + (i % columns) * PITCH_ACROSS * scale),
             round(GRID_TOP - size - (i // columns) * PITCH_DOWN * scale), size, size] for i in range(count)]


def icon_sprite(index):
    return "level_%d" % (index + 1)


def level_select_scene():
    icons = {"name": "Levels", "children": [
        button("Level%d" % (i + 1), rect, "setLevel", str(i + 1), "LevelSelect", "CLManager")
        for i, rect in enumerate(level_button_rects(len(LEVELS)))]}
    for i, icon in enumerate(icons["children"]):
        icon["set"]["Button"]["onClick"][0]["arguments"] = [i]
        icon["set"]["Image"] = {"sprite": icon_sprite(i)}
    return {"objects": [
        music("music_menu"),
        {"name": "LevelSelect", "components": [{"type": "CLManager", "fields": {
            "levelIcons": [icon_sprite(i) for i in range(len(LEVELS))], "container": "Canvas/Levels",
            "lockImage": "lock", "coins": "Canvas/Coins/Score", "lockedNotice": "Canvas/LockedNotice"}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Image", "fields": {"sprite": "backdrop"}}],
         "children": [label("Title", "Choose a level", 48, [0, 570, 1280, 90]), icons,
                      button("Back", [40, 40, 200, 80], "Back", "Back", "LevelSelect", "CLManager"),
                      image("Coins", "coin", [1000, 50, 60, 60], children=[label("Score", "0", 36, [1070, 40, 180, 80])]),
                      label("LockedNotice", "", 28, [260, 40, 720, 80], active=False)]}]}


# ---- Output: objects one per line where they nest, everything else inline ----

def dump(value, indent=0):
    pad = "  " * indent
    if isinstance(value, dict) and any(k in value for k in ("children", "objects")):
        lines = []
        for key, item in value.items():
            if key in ("children", "objects") and item:
                inner = ",\n".join(pad + "  " + dump(child, indent + 1) for child in item)
                lines.append('"%s": [\n%s]' % (key, inner))
            else:
                lines.append("%s: %s" % (json.dumps(key), json.dumps(item, separators=(", ", ": "))))
        return "{" + (",\n" + pad + " ").join(lines) + "}"
    return json.dumps(value, separators=(", ", ": "))


def check_room():
    """Every obstacle needs room on its straight for its swipe activators."""
    for level, record in LEVELS.items():
        straights = record["straights"]
        for index, along in ((o["straight"], o["at"]) for o in record["obstacles"]):
            earliest = SWIPE_ON_BEFORE + (TURN_CUT + AFTER_TURN[1] + 4.0 if index > 0 else 5.0)
            latest = straights[index] - TURN_CUT - SWIPE_OFF_AFTER - 2.0
            if not earliest <= along <= latest:
                sys.exit("levelgen: level %d: obstacle at %g on straight %d needs %g to %g"
                         % (level, along, index, earliest, latest))


# ---- The stamp: a generated scene says so, with the digest of what was written ----

STAMP_START = '{"generated": '


def stamped(scene_text):
    digest = hashlib.sha256(scene_text.encode()).hexdigest()
    stamp = {"by": "tools/levelgen.py", "from": LEVEL_DATA.as_posix(), "sha256": digest}
    return '%s%s,\n %s' % (STAMP_START, json.dumps(stamp), scene_text[1:])


def edited_by_hand(path):
    """Whether the scene file differs from what levelgen last wrote there (a missing file does not)."""
    if not path.exists():
        return False
    text = path.read_text()
    first, _, rest = text.partition("\n")
    if not first.startswith(STAMP_START):
        return True
    try:
        stamp = json.loads(first[len(STAMP_START):].rstrip(","))
    except ValueError:
        return True
    if not isinstance(stamp, dict):
        return True
    return hashlib.sha256(("{" + rest[1:]).encode()).hexdigest() != stamp.get("sha256")


SCENES = ("main_scene.json", "crazy_level_scene.json")


def generated_files():
    """What levelgen writes, by path inside the content folder: the two scenes (stamped) and the sprite
    list that registers every level's icon."""
    icons = json.dumps([icon_sprite(i) for i in range(len(LEVELS))], indent=1) + "\n"
    return {Path("scenes") / SCENES[0]: stamped(dump(race_scene()) + "\n"),
            Path("scenes") / SCENES[1]: stamped(dump(level_select_scene()) + "\n"),
            LEVEL_ICONS: icons}


def check_in_copy(content, files, finwhirl, jobs):
    """Validates a copy of the content folder holding the new files, then runs `finwhirl balance
    --check` on it (with --jobs when given); jobs None skips the balance check."""
    if not Path(finwhirl).exists() and not shutil.which(finwhirl):
        sys.exit("levelgen: %s is not built; build it (cmake --build build --target finwhirl), name it with "
                 "--finwhirl, or skip the checks with --no-check" % finwhirl)
    with tempfile.TemporaryDirectory(prefix="levelgen-") as scratch:
        copy = Path(scratch) / "content"
        shutil.copytree(content, copy)
        for name, text in files.items():
            (copy / name).parent.mkdir(parents=True, exist_ok=True)
            (copy / name).write_text(text)
        if subprocess.run([str(finwhirl), "validate", str(copy)]).returncode != 0:
            sys.exit("levelgen: the new content does not validate; nothing was written")
        balance = [str(finwhirl), "balance", "--content", str(copy), "--check"]
        if jobs is not None:
            balance += ["--jobs", str(jobs)]
        if subprocess.run(balance).returncode != 0:
            sys.exit("levelgen: the balance check failed; nothing was written")


def arguments():
    parser = argparse.ArgumentParser(
        prog="levelgen.py", description="Writes the race scene and the level select from the level data file "
        "CONTENT_DIR/%s, after checking with `finwhirl balance` that every level is won at a brisk tap "
        "rhythm and lost at a slow one." % LEVEL_DATA.as_posix())
    parser.add_argument("content", nargs="?", type=Path, default=REPOSITORY / "content",
                        help="the content folder to read and write (default: %(default)s)")
    parser.add_argument("--force", action="store_true",
                        help="overwrite scenes that were edited by hand since levelgen wrote them")
    parser.add_argument("--no-check", action="store_true", help="write without validating and the balance check")
    parser.add_argument("--jobs", type=int, help="races the balance check runs at once, as `finwhirl balance "
                        "--jobs` (default: finwhirl's own, one per core)")
    parser.add_argument("--finwhirl", default=str(REPOSITORY / "build" / "finwhirl"),
                        help="the finwhirl program that runs the balance check (default: %(default)s)")
    return parser.parse_args()


def main():
    options = arguments()
    content = options.content
    if not (content / "build.json").is_file():
        sys.exit("levelgen: %s is not a content folder (it has no build.json)" % content)
    load_levels(content)
    check_room()
    scenes = content / "scenes"
    edited = [name for name in SCENES if edited_by_hand(scenes / name)]
    if edited and not options.force:
        sys.exit("levelgen: %s edited by hand since levelgen wrote %s; put the change into %s, or "
                 "overwrite with --force" % (", ".join(str(scenes / n) for n in edited),
                                             "them" if len(edited) > 1 else "it", content / LEVEL_DATA))
    files = generated_files()
    if not options.no_check:
        check_in_copy(content, files, options.finwhirl, options.jobs)
    for name, text in files.items():
        (content / name).parent.mkdir(parents=True, exist_ok=True)
        (content / name).write_text(text)
        print(content / name)


if __name__ == "__main__":
    main()
