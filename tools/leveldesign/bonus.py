"""The heart of the house: a long portrait gallery, the nursery's iron chest,
the great hall (its chandelier fallen across the dining table's end), the
lever wing behind the heavy door, the bricked cellar and its workshop, the
bedroom and its dressing room, the kennel wing and the last dog."""

import json
import os

from plan import Level, ROOT

RED = {"colour": [0.36, 0.18, 0.16], "pattern": "Brick"}
STONE = {"colour": [0.3, 0.26, 0.25], "pattern": "Stone"}
FLAGS = {"colour": [0.24, 0.2, 0.19], "pattern": "Stone"}
DARK = {"colour": [0.12, 0.08, 0.08]}
PANEL = {"colour": [0.3, 0.16, 0.14], "pattern": "Wood"}
BOARDS = {"colour": [0.28, 0.17, 0.12], "pattern": "Wood"}
DAMASK = {"colour": [0.34, 0.14, 0.15], "pattern": "Plaster"}
CHECKER = {"colour": [0.26, 0.2, 0.2], "pattern": "Checker", "patternScale": 2}
IRON = {"colour": [0.1, 0.09, 0.09], "roughness": 0.4}
WAX = {"colour": [0.85, 0.8, 0.7]}

L = Level("bonus.json")
L.keep_as_is("A_Ambience", "A_Ambience2", "Creaks", "C_WardrobeScripts")
L.hang("C_Planks", "A_ChestMark", "A_KeyMark")
L.obj("Player")["position"] = [0.0, 0.95, 1.0]
L.obj("Player")["rotation"] = [0, 180, 0]

# ---- rooms -------------------------------------------------------------
L.room("PortraitGallery", -1.5, -8, 1.5, 2, wall=DAMASK, floor=BOARDS, ceiling=DARK)
L.gap(0, -8)
L.room("Oratory", -1.5, -12, 1.5, -8, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(-1.5, -3, along="z")
L.room("Nursery", -8, -6, -1.5, 0, wall=DAMASK, floor=BOARDS, ceiling=DARK)
L.gap(1.5, -6, along="z")
L.room("GreatHall", 1.5, -12, 17.5, 0, h=6.0, wall=PANEL, floor=CHECKER, ceiling=DARK)
L.gap(9.5, -12, width=1.2)
L.room("PumpHall", 5, -22, 14, -12, wall=RED, floor=FLAGS, ceiling=DARK)
L.gap(5, -18, along="z")
L.room("WestValves", -1, -21, 5, -15, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(2, -21)
L.room("WestSump", -1, -27, 5, -21, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(14, -18, along="z")
L.room("EastValves", 14, -21, 20, -15, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(17, -21)
L.room("EastSump", 14, -27, 20, -21, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(9.5, -22, width=1.2)
L.room("GatePassage", 8.7, -30, 10.3, -22, wall=RED, floor=FLAGS, ceiling=DARK)
L.gap(9.5, -30)
L.room("BrickCellar", 4, -38, 15, -30, wall=RED, floor=FLAGS, ceiling=DARK)
L.gap(4, -34, along="z")
L.room("Workshop", -3, -37, 4, -31, wall=RED, floor=BOARDS, ceiling=DARK)
L.gap(15, -34, along="z")
L.room("CoalStore", 15, -37, 20, -31, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(9.5, -38, width=1.2)
L.room("Bedroom", 5, -46, 14, -38, wall=DAMASK, floor=BOARDS, ceiling=DARK)
L.gap(5, -42, along="z")
L.room("DressingRoom", -2, -45, 5, -39, wall=DAMASK, floor=BOARDS, ceiling=DARK)
L.gap(14, -42, width=1.2, along="z")
L.room("Landing", 14, -46, 19, -39, wall=PANEL, floor=BOARDS, ceiling=DARK)
L.gap(16.5, -46)
L.room("KennelHall", 12, -55, 21, -46, wall=RED, floor=FLAGS, ceiling=DARK)
L.gap(21, -50.5, along="z")
L.room("Pantry", 21, -54, 27, -47, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(12, -50.5, along="z")
L.room("Kitchen", 6, -54, 12, -47, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(6, -50.5, along="z")
L.room("Larder", 0, -53, 6, -48, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(16.5, -55)
L.room("Run", 15.4, -61, 17.6, -55, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(16.5, -61)
L.room("Kennel", 12, -67, 21, -61, wall=RED, floor=FLAGS, ceiling=DARK)

# ---- the puzzle ----------------------------------------------------------
L.group("A_Chest1", ["A_ChestMark", "A_KeyMark", "A_Mark1"], (-7.0, 0.0, -3.0), 90)
L.group("A_HeavyDoor", ["A_Mark2"], (8.9, 0.0, -12.0), 0)
L.group("B_Lever1", ["B_Lever1Zone"], (-0.85, 1.2, -18.0), 90)
L.group("B_Lever2", ["B_Lever2Zone"], (19.85, 1.2, -18.0), -90)
L.group("B_Lever3", ["B_Lever3Zone"], (2.0, 1.2, -26.85), 0)
L.group("B_Lever4", ["B_Lever4Zone"], (17.0, 1.2, -26.85), 0)
L.group("B_Gate", ["B_GateMark", "B_PassageGhost"], (9.5, 0.0, -22.0), 0)
L.group("E_BrickedDoor", ["E_BrickAudio", "E_Mark2"], (9.5, 0.0, -38.0), 0)
L.group("E_Hammer", ["E_HammerZone", "E_Mark1"], (-2.45, 0.8, -34.0), 30)
L.group("C_Wardrobe1", ["C_AxeZone", "C_WardrobeMark"], (-1.6, 0.0, -42.0), 90)
L.group("C_Planks", ["C_WoodAudio", "C_PlankMark"], (13.85, 0.0, -42.0), 0)
L.group("D_Eye1", ["D_EyeMark1"], (19.5, 0.78, -46.5))
L.group("D_Eye2", ["D_EyeMark2"], (26.4, 0.9, -53.4))
L.group("D_Eye3", ["D_EyeMark3"], (7.0, 0.0, -53.3))
L.group("D_Eye4", ["D_EyeMark4"], (0.6, 0.8, -52.4))
L.group("D_DogBody", ["D_Dog", "HandTally", "D_HatchLid", "D_Hatch", "D_DogMark", "D_HatchMark"], (16.5, 0.0, -64.5), 0)

# ---- dressing ----------------------------------------------------------------
# the portrait gallery: faces down both walls, the way you came shut behind you
for i, z in enumerate([-1.0, -4.5, -7.0]):
    L.prop("picture_frame", "GalleryFaceW%d" % i, -1.38, z, yaw=90, y=1.8)
for i, z in enumerate([-2.0, 0.5]):
    L.prop("picture_frame", "GalleryFaceE%d" % i, 1.38, z, yaw=-90, y=1.8)
L.prop("cobweb", "GalleryWeb", 1.25, 1.75, y=2.8)
L.lamp("GalleryLamp", 0.0, 2.6, 1.5, colour=(1.0, 0.45, 0.35), intensity=0.7, flicker=0.4)
L.lamp("GalleryLamp2", 0.0, 2.2, -6.5, colour=(1.0, 0.5, 0.4), intensity=0.5, flicker=0.2)
# the oratory: a dead end of candles before a bare altar
L.block("Altar", (0.0, 0.5, -11.4), (1.6, 1.0, 0.8), STONE)
for i, x in enumerate([-0.5, 0.0, 0.5]):
    L.prop("candle", "AltarCandle%d" % i, x, -11.4, y=1.0)
L.lamp("OratoryLamp", 0.0, 2.4, -10.0, colour=(1.0, 0.55, 0.3), intensity=0.5, flicker=0.5)

# the nursery: the cot, a rocking horse's shadow, the iron chest
L.prop("bed", "NurseryCot", -4.5, -5.0, yaw=90)
L.prop("shelf", "ToyShelf", -5.0, -0.28, yaw=180)
L.prop("crate", "ToyBox", -7.3, -0.7)
L.prop("music_box", "NurseryBox", -7.3, -0.7, y=0.86)
L.prop("window", "NurseryWindow", -7.88, -5.0, yaw=90, y=1.6)
L.prop("cobweb", "NurseryWeb", -7.75, -5.75, y=2.8)
L.lamp("NurseryLamp", -4.5, 2.6, -2.5, colour=(1.0, 0.5, 0.45), intensity=0.6, flicker=0.3)

# the great hall: the long table laid for no one, the chandelier fallen across its end
for i, x in enumerate([6.9, 8.1, 9.3, 10.5, 11.7]):
    L.prop("table", "Banquet%d" % i, x, -4.0)
    L.prop("chair", "ChairN%d" % i, x, -4.75)
    L.prop("chair", "ChairS%d" % i, x, -3.25, yaw=180)
for i, x in enumerate([7.5, 10.5]):
    L.prop("candle", "BanquetCandle%d" % i, x, -4.0, y=0.78)
L.block("ChandelierRing", (11.5, 0.06, -7.8), (2.2, 0.12, 2.2), dict(IRON, primitive="Cylinder"))
L.block("ChandelierHub", (11.5, 0.25, -7.8), (0.35, 0.5, 0.35), dict(IRON, primitive="Sphere"), collider=False)
for i, (dx, dz) in enumerate([(0.9, 0.2), (-0.7, 0.6), (0.2, -0.95), (-0.5, -0.7)]):
    L.block("FallenCandle%d" % i, (11.5 + dx, 0.16, -7.8 + dz), (0.06, 0.08, 0.2), WAX, collider=False, yaw=40 * i)
L.block("ChandelierChain", (11.5, 3.5, -7.8), (0.03, 5.0, 0.03), IRON, collider=False, hung=True)
L.block("Hearth", (17.1, 0.7, -9.0), (0.6, 1.4, 2.0), STONE)
L.block("HearthMouth", (16.79, 0.4, -9.0), (0.02, 0.8, 1.0), {"colour": [0.02, 0.01, 0.01],
                                                              "emissive": [0.12, 0.03, 0.01]}, collider=False)
for i, x in enumerate([4.0, 9.5, 15.0]):
    L.prop("picture_frame", "HallPortrait%d" % i, x, -0.12, yaw=180, y=3.8)
L.prop("window", "HallWindow1", 17.38, -2.5, yaw=-90, y=3.5)
L.prop("pillar", "HallPillar1", 2.2, -11.3)
L.prop("pillar", "HallPillar2", 16.8, -11.3)
L.prop("ticking_clock", "HallClock", 2.0, -0.12, yaw=180, y=2.2)
L.prop("cobweb", "HallWeb", 17.25, -11.75, y=5.8)
L.lamp("HallFire", 16.3, 0.6, -9.0, colour=(1.0, 0.45, 0.2), intensity=0.8, rng=7, flicker=0.6)
L.lamp("HallHigh", 9.5, 5.0, -6.0, colour=(0.8, 0.4, 0.4), intensity=0.8, rng=11, flicker=0.2)
# two of its candles still burn where they fell
L.lamp("FallenFlames", 12.1, 0.5, -7.5, colour=(1.0, 0.6, 0.3), intensity=0.7, rng=4, flicker=0.8)

# the lever wing
L.prop("humming_boiler", "PumpHum", 13.3, -13.0, yaw=-90)
L.prop("barrel", "PumpBarrel", 5.6, -21.4)
L.prop("crate", "PumpCrate", 13.4, -21.4)
L.hanging_lamp("PumpLamp", 9.5, -17.0, 3.0, colour=(1.0, 0.5, 0.35), intensity=0.7, swing=7)
for n, x, z in [("WestValves", 2.0, -18.0), ("WestSump", 2.0, -24.0), ("EastValves", 17.0, -18.0),
                ("EastSump", 17.0, -24.0)]:
    L.lamp(n + "Lamp", x, 2.5, z, colour=(0.9, 0.45, 0.35), intensity=0.5, flicker=0.5)
L.prop("dripping_tap", "SumpTap", 4.88, -25.0, yaw=-90, y=1.0)
L.prop("barrel", "SumpBarrel", -0.4, -21.6)
L.prop("crate", "EastCrate", 19.4, -15.6)
L.lamp("GatePassageLamp", 9.5, 2.5, -26.0, colour=(1.0, 0.4, 0.3), intensity=0.5, flicker=0.6)

# the cellar, the workshop and the coal store
L.prop("barrel", "CellarBarrel1", 4.6, -30.6)
L.prop("barrel", "CellarBarrel2", 14.4, -37.4)
L.prop("pillar", "CellarPillar", 12.0, -33.0)
L.lamp("CellarLamp", 9.5, 2.6, -34.0, colour=(1.0, 0.5, 0.35), intensity=0.7, flicker=0.3)
L.prop("table", "WorkBench", -2.5, -34.0, yaw=90)
L.prop("shelf", "WorkShelf", 0.5, -31.28, yaw=180)
L.prop("crate", "WorkCrate", 3.4, -36.4)
L.lamp("WorkLamp", 0.5, 2.6, -34.0, colour=(1.0, 0.6, 0.4), intensity=0.7, flicker=0.2)
for i, (x, z, y) in enumerate([(19.4, -36.4, 0.0), (19.4, -35.6, 0.0), (19.4, -36.0, 0.8)]):
    L.prop("crate", "CoalCrate%d" % i, x, z if i < 2 else -36.0, y=y)
L.block("CoalHeap", (17.0, 0.25, -36.2), (2.0, 0.5, 1.2), {"colour": [0.05, 0.05, 0.05], "roughness": 1})
L.lamp("CoalLamp", 17.5, 2.4, -33.0, colour=(0.8, 0.4, 0.3), intensity=0.4, flicker=0.7)

# the bedroom and the dressing room
L.prop("bed", "BedroomBed", 7.0, -44.5)
L.prop("table", "Nightstand", 8.4, -45.5)
L.prop("candle", "NightCandle", 8.6, -45.5, y=0.78)
L.prop("picture_frame", "BedroomPicture", 7.0, -45.88, y=1.8)
L.prop("crate", "BedroomTrunk", 12.8, -38.7)
L.lamp("BedroomLamp", 9.5, 2.6, -42.0, colour=(1.0, 0.5, 0.4), intensity=0.6, flicker=0.3)
L.prop("chair", "DressChair", 3.0, -44.3)
L.prop("picture_frame", "DressMirror", 1.5, -39.12, yaw=180, y=1.6)
L.lamp("DressLamp", 1.5, 2.6, -42.0, colour=(1.0, 0.55, 0.45), intensity=0.5, flicker=0.4)
L.prop("stairs", "LandingStairs", 18.0, -40.8)
L.lamp("LandingLamp", 16.5, 2.6, -43.0, colour=(0.9, 0.45, 0.35), intensity=0.5, flicker=0.5)

# the kennel wing
L.prop("table", "KennelHallTable", 19.5, -46.5)
L.prop("chair", "KennelHallChair", 17.9, -46.6, yaw=90)
L.prop("crate", "KennelHallCrate", 12.6, -54.4)
L.lamp("KennelHallLamp", 16.5, 2.6, -50.5, colour=(1.0, 0.45, 0.35), intensity=0.6, flicker=0.3)
L.prop("barrel", "PantryBarrel", 26.4, -53.4)
L.prop("shelf", "PantryShelf", 24.0, -47.28, yaw=180)
L.lamp("PantryLamp", 24.0, 2.5, -50.5, colour=(0.9, 0.5, 0.4), intensity=0.5, flicker=0.4)
L.block("Range", (8.5, 0.5, -53.5), (1.6, 1.0, 0.7), {"colour": [0.1, 0.09, 0.09], "roughness": 0.4})
L.prop("table", "KitchenTable", 9.0, -49.0)
L.lamp("KitchenLamp", 9.0, 2.5, -50.5, colour=(1.0, 0.5, 0.35), intensity=0.5, flicker=0.3)
L.prop("crate", "LarderCrate", 0.6, -52.4)
L.prop("shelf", "LarderShelf", 3.0, -48.28, yaw=180)
L.lamp("LarderLamp", 3.0, 2.4, -50.5, colour=(0.8, 0.45, 0.35), intensity=0.4, flicker=0.6)
L.lamp("RunLamp", 16.5, 2.5, -58.0, colour=(0.9, 0.35, 0.3), intensity=0.4, flicker=0.7)
L.block("Straw", (14.0, 0.02, -64.5), (2.4, 0.04, 2.0), {"colour": [0.45, 0.36, 0.2], "pattern": "Wood"},
        collider=False)
L.prop("barrel", "KennelBarrel", 12.6, -66.4)
L.prop("cobweb", "KennelWeb", 20.75, -66.75, y=2.8)
L.lamp("KennelLamp", 16.5, 2.6, -63.0, colour=(1.0, 0.4, 0.3), intensity=0.6, flicker=0.2)

L.save()

# ---- the walkthrough ---------------------------------------------------------------


def lever(n, stand, via_in, via_out):
    return ([{"go": p} for p in via_in] + [{"go": stand, "note": "before lever %d" % n}, {"face": "B_Lever%d" % n},
            {"press": {"handler": "B_Lever%dZone:Lever.OnButtonPress" % n}, "note": "pull lever %d" % n},
            {"wait": 0.6}] + [{"go": p} for p in via_out])


def eye(n, stand, route):
    return [{"go": p} for p in route] + [{"go": stand, "note": "to eye %d" % n},
                                         {"press": {"handler": "D_Eye%d:TakeEye.OnButtonPress" % n},
                                          "note": "take eye %d" % n}, {"wait": 0.3}]


def hits(n, handler, what):
    out = []
    for i in range(n):
        out += [{"press": {"handler": handler}, "note": "%s %d" % (what, i + 1)}, {"wait": 0.3}]
    return out


s = [{"go": [0.0, -3.0], "note": "down the portrait gallery"},
     {"go": [-5.5, -3.0], "through": [[-1.5, -3.0]], "note": "into the nursery"}, {"face": "A_Chest1"},
     {"press": {"handler": "ChestFull.CufarButtonPressed"}, "note": "open the iron chest"}, {"wait": 1.3},
     {"press": {"handler": "UnlockLevel3.OnButtonPress"}, "note": "take the key inside"},
     {"expect": {"shown": "Player/Camera/Hands/HandKey"}},
     {"go": [0.0, -5.0], "through": [[-1.5, -3.0]]},
     {"go": [3.0, -6.0], "through": [[1.5, -6.0]], "note": "into the great hall"},
     {"go": [9.5, -10.5], "note": "before the heavy door"}, {"face": [9.5, -12.0]},
     {"press": {"handler": "Usa.OnButtonDoorPress"}, "note": "push the heavy door"}, {"wait": 3.2},
     {"go": [9.5, -17.0], "through": [[9.5, -13.3]], "note": "into the pump hall"}]
s += lever(1, [0.75, -18.0], [[5.0, -18.0]], [[2.0, -20.0]])
s += lever(3, [2.0, -25.25], [], [[2.0, -20.0], [5.0, -18.0]])
s += lever(2, [18.25, -18.0], [[14.0, -18.0]], [[17.0, -20.0]])
s += lever(4, [17.0, -25.25], [], [[17.0, -20.0], [14.0, -18.0]])
s += [{"wait": {"until": {"hidden": "HUD/B_Lever4Prompt"}}, "timeout": 2},
      {"go": [9.5, -20.5]}, {"wait": 3.2},
      {"go": [9.5, -28.0], "through": [[9.5, -22.0]], "note": "through the gate, where something comes"},
      {"go": [9.5, -31.5], "note": "into the cellar"},
      {"go": [-1.4, -33.2], "through": [[5.0, -34.0], [4.0, -34.0]], "note": "beside the workbench"},
      {"press": {"handler": "TakeHammer.OnButtonPress"}, "note": "take the hammer"},
      {"wait": 0.3}, {"expect": {"shown": "Player/Camera/Hands/HandHammer"}},
      {"go": [5.0, -34.0], "through": [[4.0, -34.0]]},
      {"go": [9.5, -36.6], "note": "before the bricks"}, {"face": [9.5, -38.0]}]
s += hits(5, "BrickWall.OnButtonPress", "blow")
s += [{"wait": {"until": {"hidden": "E_BrickedDoor"}}, "timeout": 3},
      {"go": [9.5, -40.0], "through": [[9.5, -38.0]], "note": "into the bedroom"},
      {"go": [-0.6, -42.0], "through": [[6.0, -42.0], [5.0, -42.0]], "note": "before the wardrobe"},
      {"face": "C_Wardrobe1"}, {"press": {"handler": "Wardrobe.OnButtonPress"}, "note": "open the wardrobe"},
      {"wait": 0.5}, {"expect": {"shown": "Player/Camera/Hands/HandAxe"}},
      {"go": [13.0, -42.0], "through": [[5.0, -42.0]], "note": "before the planks"}, {"face": [14.0, -42.0]}]
s += hits(3, "WoodWall.OnButtonPress", "cut")
s += [{"wait": {"until": {"hidden": "C_Planks"}}, "timeout": 3},
      {"go": [16.5, -44.5], "through": [[14.0, -42.0], [15.2, -42.0]], "note": "onto the landing"}]
s += eye(1, [19.5, -47.5], [[16.5, -46.0]])
s += eye(2, [25.8, -52.8], [[19.5, -50.5], [21.0, -50.5]])
s += eye(3, [7.6, -52.7], [[21.0, -50.5], [12.0, -50.5]])
s += eye(4, [1.3, -51.7], [[7.0, -50.5], [6.0, -50.5]])
s += [{"expect": {"flag": "TakeEye.Eye", "is": 4}},
      {"go": [12.0, -50.5], "through": [[6.0, -50.5]]}, {"go": [16.5, -52.0]},
      {"go": [16.5, -58.0], "through": [[16.5, -55.0]], "note": "down the run"},
      {"go": [17.3, -62.2], "through": [[16.5, -61.0]], "note": "beside the dog"}]
s += hits(4, "Dog.OnButtonPress", "give eye")
s += [{"expect": {"hidden": "Player/Camera/Hands/HandEye1"}, "note": "the hand is empty again"},
      {"wait": {"until": {"shown": "D_Hatch"}}, "timeout": 3},
      {"go": [19.1, -64.9], "note": "the open hatch"}, {"wait": {"until": {"scene": 32}}, "timeout": 4}]

desc = ("The nursery's iron chest holds the key of the great hall's heavy door; four levers in the valve rooms raise "
        "the gate; the workshop's hammer opens the bedroom; the dressing room's wardrobe gives the axe for the "
        "landing's planks; four eyes from the kennel wing for the last dog open the hatch onto the ending.")
with open(os.path.join(ROOT, "data", "walkthroughs", "bonus.json"), "w") as f:
    f.write('{\n  "description": %s,\n  "steps": [\n%s\n  ]\n}\n' % (
        json.dumps(desc), ",\n".join("    " + json.dumps(x) for x in s)))
