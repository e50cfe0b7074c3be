#!/usr/bin/env python3
"""Writes content/scenes/story_scene.json: the story levels (level numbers 11 and 12).

Run from the repository root: python3 tools/storygen.py, then ./run.sh validate.
The pop-up panels are taken from the race scene (content/scenes/main_scene.json), so both kinds of
level show the same start, success, failure and pause pop-ups.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")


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


def mesh(shape, material, scale=None):
    return comp("MeshRenderer", {"mesh": shape, "material": material})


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


def item(name, position, material, size=0.5, extra=None):
    return obj(name, position, [box([size, size, size]), mesh("cube", material)] + (extra or []))


def stage(name, components=None, children=None):
    return obj(name, None, components, children, active=False)


def pick_and_place(name, level, item_name, pick, place, instructions, info):
    return stage(name, [comp("PickNPlace", {
        "Player": "Walker", "pickup": "HUD/PickButton",
        "PickPoint": "./PickPoint", "PlacePoint": "./PlacePoint",
        "item": "Levels/%s/Items/%s" % (level, item_name),
        "talkPanel": "HUD/NoticePanel", "talktext": "HUD/NoticePanel/Text",
        "prefabInstructions": instructions, "info": info})], [pick, place])


def conversation(name, lines, speaker, trigger, delay, position=None, size=None):
    components = [comp("DialogController", {
        "particles": "./Sparkles", "m_TalkPanel": "HUD/TalkPanel", "m_TalkButton": "HUD/TalkButton",
        "firstPerson": speaker, "secondPerson": "Walker", "talkTriggerer": trigger, "talkDelay": delay,
        "dialogs": {"dialogs": lines}})]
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


def speaker(name, position):
    return obj(name, position, [comp("Animator", {"controller": "speaker"}), mesh("capsule", "worker")])


def walls(extent, material="wall"):
    return [obj("NorthWall", [0, 1.5, extent], [box([2 * extent, 3, 0.4]), mesh("cube", material)]),
            obj("SouthWall", [0, 1.5, -extent], [box([2 * extent, 3, 0.4]), mesh("cube", material)]),
            obj("EastWall", [extent, 1.5, 0], [box([0.4, 3, 2 * extent]), mesh("cube", material)]),
            obj("WestWall", [-extent, 1.5, 0], [box([0.4, 3, 2 * extent]), mesh("cube", material)])]


PICKUP, PLACE, DROP, SWITCH = 0, 1, 2, 3
SINGLE_HANDED, BOTH_HANDS_IK = 1, 3
ON_START, ON_TRIGGER_ENTER = 0, 1
NORMAL_PAUSE, LONG_PAUSE = 0, 1
PLAY_ON_TRIGGER, USE_BUTTON_TO_PLAY = 0, 1


def warehouse():
    stages = [
        conversation("Briefing", [
            "Morning! The delivery came in overnight and nothing is where it belongs.",
            "Where do you want me to start?",
            "Stack the crate on the shelf, tip the barrel into the bay, put the lights on and sign off at the console."],
            "Levels/Warehouse/Scenery/Foreman", ON_START, NORMAL_PAUSE, [2, 1, 3]),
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
    items = [item("Crate", [5, 0.25, 8], "crate"), item("Barrel", [8, 0.25, 2], "barrel")]
    scenery = [speaker("Foreman", [2, 0, 4.5]),
               obj("Shelf", [-5, 0.5, 12.6], [box([2.5, 1, 0.8]), mesh("cube", "shelf")]),
               obj("LoadingBay", [0, 0.05, 13], [mesh("cube", "marker")]),
               obj("Lamp", [-8, 3, 6], [mesh("sphere", "lamp_on")], active=False),
               obj("ConsoleDesk", [-3, 0.5, -2.2], [box([1.2, 1, 0.6]), mesh("cube", "shelf")])] + walls(16)
    return level_object("Warehouse", "Sort the warehouse: talk to the foreman, then follow the arrow.",
                        stages, items, scenery)


def yard():
    stages = [
        conversation("Gatekeeper", [
            "Halt! Nobody passes the yard gate without a word with me.",
            "I am here for the parcel run.",
            "Then head through the gate, wave to the crane driver and load the parcel on the cart.",
            "Will do."],
            "Levels/Yard/Scenery/Gatekeeper", ON_TRIGGER_ENTER, LONG_PAUSE, [0, 1, 6], [4, 2, 3]),
        stage("ToTheGate", children=[obj("Gate", [0, 1, 16], [box([4, 2, 2], True), comp("ReachToDestination", {
            "player": "Walker", "prefabInstructions": "Walk through the gate."})])]),
        stage("Wave", children=[obj("CraneSpot", [6, 1, 20], [box([2, 2, 2], True), comp("PlayAnimation", {
            "anim": "Wave", "animator": "Walker", "playOptions": PLAY_ON_TRIGGER})])]),
        pick_and_place("LoadParcel", "Yard", "Parcel",
                       pick_point("PickPoint", [10, 1, 9], PICKUP, carry=BOTH_HANDS_IK, anims=4),
                       pick_point("PlacePoint", [4, 1, 4], PLACE, spot=[0, -0.75, 1.4], anims=4),
                       "Load the parcel on the cart.", "Both hands! Now to the cart."),
    ]
    items = [item("Parcel", [10, 0.25, 8], "crate", 0.6)]
    scenery = [speaker("Gatekeeper", [1.5, 0, 8]),
               obj("GatePostLeft", [-2.6, 1.5, 16], [box([0.6, 3, 0.6]), mesh("cube", "wall")]),
               obj("GatePostRight", [2.6, 1.5, 16], [box([0.6, 3, 0.6]), mesh("cube", "wall")]),
               obj("Crane", [8, 2, 22], [mesh("cube", "worker")]),
               obj("Cart", [4, 0.02, 6.2], [mesh("cube", "shelf")])] + walls(24)
    return level_object("Yard", "Get through the yard: speak to the gatekeeper first.", stages, items, scenery)


def hud(race_hud):
    keep = {c["name"]: c for c in race_hud["children"] if "name" in c}
    return obj("HUD", None, [comp("Canvas")], [
        keep["BlackScreen"],
        obj("Joystick", None, [comp("Image", {"sprite": "joystick"}),
                               comp("Joystick", {"screenRect": [60, 60, 240, 240]})]),
        keep["TimePanel"], keep["InfoButton"], keep["PauseButton"],
        button("PickButton", [1000, 140, 220, 110], "Walker", "PlayerController", "PickUpItem", "Pick / Drop",
               active=False),
        button("TalkButton", [1000, 280, 220, 90], "Walker", "PlayerTalk", "Talk", "Talk", active=False),
        obj("TalkPanel", None, [comp("Image", {"sprite": "panel"})], [label("Line", "", 28)], active=False),
        obj("NoticePanel", None, [comp("Image", {"sprite": "panel"})], [label("Text", "", 28)], active=False),
    ])


def story_scene():
    race = json.load(open(os.path.join(CONTENT, "scenes", "main_scene.json")))
    by_name = {o["name"]: o for o in race["objects"]}
    manager = by_name["GameManager"]["components"][0]["fields"]
    fields = {key: manager[key] for key in (
        "playerJoyStick", "blackScreen", "infoButton", "timePanel", "ohno", "Click", "FailAudio", "successAudio",
        "successPanel", "skipPanel", "failedPanel", "pausePanel", "startPanel", "rateusPanel", "infoPanel")}
    fields.update({"player": "Walker", "playerCamera": "PlayerCamera", "levels": [
        {"state": 0, "number": 11, "levelObject": "Levels/Warehouse"},
        {"state": 0, "number": 12, "levelObject": "Levels/Yard"}]})
    return {"objects": [
        obj("GameManager", None, [comp("InteractionGameManager", fields), comp("AudioSource"), comp("CLProgress"),
                                  comp("watchvideo")]),
        obj("PlayerCamera", [0, 3.5, -6], [comp("ChaseCamera", {"target": "Walker", "height": 3.5, "distance": 6}),
                                           comp("RotateAroundObject", {"axis": [0, 1, 0], "angle": 1},
                                                enabled=False)]),
        {"prefab": "characters/walker", "name": "Walker"},
        obj("Ground", [0, -0.5, 0], [box([60, 1, 60]), mesh("cube", "floor")]),
        hud(by_name["HUD"]),
        by_name["Popups"],
        obj("Levels", None, None, [warehouse(), yard()]),
    ]}


def main():
    path = os.path.join(CONTENT, "scenes", "story_scene.json")
    with open(path, "w") as out:
        json.dump(story_scene(), out, indent=1)
        out.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
