"""The vaults: the stair foot, the pump hall and its lever rooms, a corridor to
the tun hall (the great cask of the house lying in its cradle, barrels racked
in tiers along the walls), the workshop and the
star's alcove, the wine vault behind the bricks, its pantry, kitchen and
larder, the run and the kennel."""

import json
import os

from plan import Level, ROOT

STONE = {"colour": [0.34, 0.31, 0.27], "pattern": "Stone"}
FLAGS = {"colour": [0.27, 0.25, 0.22], "pattern": "Stone"}
BRICK = {"colour": [0.38, 0.27, 0.2], "pattern": "Brick"}
DARK = {"colour": [0.16, 0.15, 0.14]}
WET = {"colour": [0.24, 0.26, 0.26], "pattern": "Stone"}
SILT = {"colour": [0.14, 0.15, 0.13], "pattern": "Stone"}
BOARDS = {"colour": [0.3, 0.21, 0.13], "pattern": "Wood"}
PLASTER = {"colour": [0.4, 0.35, 0.28], "pattern": "Plaster"}
WATER = {"colour": [0.03, 0.06, 0.08], "roughness": 0.05, "emissive": [0.01, 0.025, 0.035]}
OAK = {"colour": [0.34, 0.22, 0.12], "pattern": "Wood", "patternScale": 3}
IRONBAND = {"colour": [0.12, 0.11, 0.1], "roughness": 0.4}
PIPE = {"colour": [0.28, 0.2, 0.14], "roughness": 0.35, "primitive": "Cylinder"}

L = Level("level29.json")
L.keep_as_is("A_Ambience", "A_Ambience2", "Rumble")
L.obj("Player")["position"] = [2.0, 0.95, 0.0]
L.obj("Player")["rotation"] = [0, -90, 0]

# ---- rooms -------------------------------------------------------------
L.room("StairFoot", -3, -2, 3, 2, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(-3, 0, along="z")
L.room("PumpHall", -13, -5, -3, 5, h=3.6, wall=BRICK, floor=FLAGS, ceiling=DARK)
L.gap(-8, -5)
L.room("Cistern", -11, -10, -5, -5, wall=WET, floor=WET, ceiling=DARK)
L.gap(-8, 5)
L.room("Sump", -11, 5, -5, 10, wall=WET, floor=WET, ceiling=DARK)
L.gap(-5, 7.5, along="z")
L.room("ValveRoom", -5, 5, 0, 10, wall=BRICK, floor=FLAGS, ceiling=DARK)
L.gap(-13, 0, width=1.2, along="z")
L.room("GateCorridor", -22, -1, -13, 1, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(-22, 0, along="z")
L.room("TunHall", -34, -8, -22, 6, h=3.6, wall=BRICK, floor=FLAGS, ceiling=DARK)
L.gap(-28, 6)
L.room("Drain", -29.2, 6, -26.8, 12, wall=WET, floor=SILT, ceiling=DARK)
L.gap(-34, 1, along="z")
L.room("Workshop", -40, -2, -34, 4, wall=BRICK, floor=BOARDS, ceiling=DARK)
L.gap(-38, -2)
L.room("Alcove", -40, -6, -36, -2, wall=BRICK, floor=BOARDS, ceiling=DARK)
L.gap(-28, -8, width=1.2)
L.room("WineVault", -32, -16, -24, -8, wall=BRICK, floor=FLAGS, ceiling=DARK)
L.gap(-32, -12, along="z")
L.room("Pantry", -38, -15, -32, -9, wall=PLASTER, floor=FLAGS, ceiling=DARK)
L.gap(-24, -12, along="z")
L.room("Kitchen", -24, -16, -17, -9, wall=PLASTER, floor=FLAGS, ceiling=DARK)
L.gap(-17, -12.5, along="z")
L.room("Larder", -17, -15, -13, -10, wall=PLASTER, floor=FLAGS, ceiling=DARK)
L.gap(-28, -16)
L.room("Run", -31, -24, -25, -16, wall=STONE, floor=FLAGS, ceiling=DARK)
L.gap(-28, -24)
L.room("Kennel", -32, -31, -24, -24, wall=STONE, floor=FLAGS, ceiling=DARK)

# ---- the puzzle ----------------------------------------------------------
L.group("A_Lever1", ["A_Lever1Zone"], (-1.0, 1.2, -1.85), 0)  # the stair foot
L.group("A_Lever2", ["A_Lever2Zone"], (-8.0, 1.2, -9.85), 0)  # the cistern
L.group("A_Lever3", ["A_Lever3Zone"], (-0.15, 1.2, 7.5), -90)  # the valve room
L.group("A_Lever4", ["A_Lever4Zone"], (-8.0, 1.2, 9.85), 180)  # the sump
L.group("A_Gate", ["A_GateMark"], (-13.0, 0.0, 0.0), 90)
L.group("B_Hammer", ["B_HammerZone", "B_Mark1"], (-39.35, 0.8, 1.0), 30)
L.group("B_Star", [], (-38.0, 1.1, -4.6))
L.hang("B_Star")
L.group("B_BrickedDoor", ["B_BrickAudio", "B_Mark2"], (-28.0, 0.0, -8.0), 0)
L.group("C_Eye1", ["C_EyeMark1"], (-30.5, 0.78, -15.45))
L.group("C_Eye2", ["C_EyeMark2"], (-37.4, 0.9, -14.4))
L.group("C_Eye3", ["C_EyeMark3"], (-18.0, 0.0, -15.2))
L.group("C_Eye4", ["C_EyeMark4"], (-13.6, 0.8, -14.4))
L.group("C_DogBody", ["C_Dog", "HandTally", "C_HatchLid", "C_Hatch", "C_DogMark", "C_HatchMark", "C_RunGhost"],
        (-28.0, 0.0, -28.5), 0)

# ---- dressing ----------------------------------------------------------------
# the stair foot: the way down behind you, a lantern
L.prop("barrel", "FootBarrel", -2.4, 1.4)
L.prop("cobweb", "FootWeb", 2.75, -1.75, y=2.8)
L.lamp("FootLamp", 2.4, 2.4, -1.5, colour=(1.0, 0.7, 0.4), intensity=0.9, flicker=0.3)

# the pump hall: two iron pumps and the pipes over them
for i, z in enumerate([-2.0, 2.0]):
    L.block("Pump%d" % i, (-10.0, 0.6, z), (1.0, 1.2, 1.0), {"colour": [0.2, 0.2, 0.21], "roughness": 0.4})
    L.block("PumpPipe%d" % i, (-10.0, 2.35, z), (0.2, 2.3, 0.2), PIPE, collider=False)
L.block("HallMain", (-10.0, 3.3, 0.0), (0.24, 0.24, 9.6), dict(PIPE, primitive="Box"), collider=False, hung=True)
L.prop("humming_boiler", "HallHum", -12.3, -4.0, yaw=90)
L.prop("pillar", "HallPillar1", -4.0, -4.0)
L.prop("pillar", "HallPillar2", -4.0, 4.0)
L.prop("cobweb", "HallWeb", -12.75, 4.75, y=3.4)
L.hanging_lamp("HallLamp", -6.0, 3.5, 3.6, colour=(1.0, 0.7, 0.4), intensity=0.8, swing=6)

L.block("CisternTank", (-10.0, 0.5, -7.5), (1.6, 1.0, 4.4), {"colour": [0.22, 0.24, 0.24], "pattern": "Stone"})
L.prop("dripping_tap", "CisternTap", -10.85, -6.2, yaw=90, y=1.1)
L.lamp("CisternLamp", -7.0, 2.5, -7.5, colour=(0.8, 0.65, 0.45), intensity=0.6, flicker=0.4)
L.block("SumpPit", (-9.8, 0.01, 7.5), (1.8, 0.02, 2.4), {"colour": [0.02, 0.03, 0.03], "emissive": [0.0, 0.01, 0.01]},
        collider=False)
L.prop("barrel", "SumpBarrel", -5.6, 9.3)
L.lamp("SumpLamp", -7.0, 2.5, 7.5, colour=(0.8, 0.65, 0.45), intensity=0.6, flicker=0.5)
for i, z in enumerate([5.8, 9.2]):
    L.block("Valve%d" % i, (-0.4, 1.4, z), (0.12, 0.5, 0.5), {"colour": [0.5, 0.15, 0.1], "roughness": 0.4,
                                                             "primitive": "Cylinder"}, collider=False, hung=True)
L.prop("crate", "ValveCrate", -4.4, 9.4)
L.lamp("ValveLamp", -2.5, 2.5, 7.5, colour=(1.0, 0.6, 0.35), intensity=0.6, flicker=0.3)
L.lamp("GateLamp", -17.5, 2.5, 0.0, colour=(1.0, 0.7, 0.4), intensity=0.6, flicker=0.2)

# the tun hall: the great cask on its cradle in the north-west corner, barrels racked two high down the south wall
L.block("TunCradle", (-31.5, 0.3, -6.2), (2.8, 0.6, 2.6), {"colour": [0.22, 0.15, 0.09], "pattern": "Wood"})
L.block("Tun", (-31.5, 2.05, -6.2), (2.9, 2.6, 2.9), dict(OAK, primitive="Cylinder"), collider=False)
L.extra[-1]["rotation"] = [0, 0, 90]  # lying on its side, its head to the east
L.block("TunBody", (-31.5, 1.9, -6.2), (2.6, 2.6, 2.6), OAK, collider=True)
L.extra[-1]["components"].pop("mesh")
for i, dx in enumerate([-1.0, 0.0, 1.0]):
    L.block("TunHoop%d" % i, (-31.5 + dx, 2.07, -6.2), (2.94, 0.12, 2.94), dict(IRONBAND, primitive="Cylinder"),
            collider=False)
    L.extra[-1]["rotation"] = [0, 0, 90]
L.block("TunTap", (-30.1, 1.0, -6.2), (0.2, 0.12, 0.12), {"colour": [0.55, 0.42, 0.2], "roughness": 0.3},
        collider=False, hung=True)
for i, x in enumerate([-33.3, -32.5, -31.7, -30.9, -25.1, -24.3, -23.5, -22.7]):
    L.prop("barrel", "RackLow%d" % i, x, 5.5)
    L.prop("barrel", "RackHigh%d" % i, x, 5.5, y=0.9)
for i, x in enumerate([-31.0, -25.0]):
    for j, z in enumerate([-1.0, 2.5]):
        L.prop("pillar", "TunPillar%d%d" % (i, j), x, z)
L.prop("pillar", "TunPillarNE", -25.0, -4.5)
L.prop("barrel", "TunBarrelNE", -22.6, -7.4)
L.prop("dripping_tap", "TunDrip", -22.15, 3.5, yaw=-90, y=2.2)
L.prop("cobweb", "TunWeb", -33.75, 5.75, y=3.4)
L.lamp("TunLamp1", -28.0, 3.0, 3.0, colour=(1.0, 0.65, 0.35), intensity=0.8, rng=8, flicker=0.5)
L.lamp("TunLamp2", -28.5, 3.0, -4.0, colour=(1.0, 0.6, 0.3), intensity=0.6, rng=8, flicker=0.2)
L.block("DrainGrate", (-28.0, 0.02, 11.0), (1.0, 0.02, 1.0), {"colour": [0.05, 0.05, 0.05]}, collider=False)
L.lamp("DrainLamp", -28.0, 2.4, 9.0, colour=(0.5, 0.6, 0.8), intensity=0.4, flicker=0.7)

# the workshop, its bench with the hammer, and the alcove
L.prop("table", "WorkBench", -39.5, 1.0, yaw=90)
L.prop("shelf", "WorkShelf", -36.0, 3.72, yaw=180)
L.prop("crate", "WorkCrate", -34.6, -1.4)
L.prop("candle", "WorkCandle", -39.5, 0.4, y=0.78)
L.prop("cobweb", "WorkWeb", -39.75, 3.75, y=2.8)
L.lamp("WorkLamp", -37.0, 2.6, 1.0, colour=(1.0, 0.72, 0.45), intensity=0.8, flicker=0.2)
L.prop("crate", "AlcoveCrate", -39.4, -5.4)
L.lamp("AlcoveLamp", -38.0, 2.4, -4.0, colour=(0.9, 0.7, 0.4), intensity=0.4, flicker=0.6)

# the wine vault: racks of barrels
L.prop("table", "VaultTable", -30.5, -15.5)
for i, z in enumerate([-13.5, -11.5, -9.7]):
    L.prop("barrel", "VaultBarrelW%d" % i, -31.5, z)
    L.prop("barrel", "VaultBarrelE%d" % i, -24.5, z)
L.prop("shelf", "VaultRack", -25.8, -15.72)
L.prop("cobweb", "VaultWeb", -31.75, -8.25, y=2.8)
L.hanging_lamp("VaultLamp", -28.0, -12.0, 3.0, colour=(1.0, 0.68, 0.4), intensity=0.7, swing=4)

L.prop("barrel", "PantryBarrel", -37.4, -14.4)
L.prop("shelf", "PantryShelf", -35.0, -9.28, yaw=180)
L.prop("crate", "PantryCrate", -37.4, -9.6)
L.lamp("PantryLamp", -35.0, 2.5, -12.0, colour=(1.0, 0.75, 0.5), intensity=0.6, flicker=0.3)
L.block("Range", (-18.6, 0.5, -15.5), (1.6, 1.0, 0.7), {"colour": [0.12, 0.12, 0.12], "roughness": 0.4})
L.prop("table", "KitchenTable", -20.5, -11.5)
L.prop("chair", "KitchenChair", -20.5, -10.7, yaw=180)
L.prop("candle", "KitchenCandle", -20.3, -11.5, y=0.78)
L.prop("ticking_clock", "KitchenClock", -20.5, -9.12, yaw=180, y=2.0)
L.lamp("KitchenLamp", -20.5, 2.5, -13.0, colour=(1.0, 0.72, 0.45), intensity=0.7, flicker=0.25)
L.prop("crate", "LarderCrate", -13.6, -14.4)
L.prop("shelf", "LarderShelf", -13.28, -11.2, yaw=-90)
L.lamp("LarderLamp", -15.0, 2.4, -12.5, colour=(0.9, 0.7, 0.5), intensity=0.5, flicker=0.5)

# the run and the kennel
L.prop("crate", "RunCrate", -30.4, -16.6)
L.lamp("RunLamp", -28.0, 2.5, -20.0, colour=(0.8, 0.55, 0.35), intensity=0.5, flicker=0.6)
L.prop("barrel", "KennelBarrel", -31.4, -30.4)
L.prop("cobweb", "KennelWeb", -24.25, -30.75, y=2.8)
L.block("Straw", (-30.0, 0.02, -28.5), (2.4, 0.04, 2.0), {"colour": [0.45, 0.38, 0.2], "pattern": "Wood"},
        collider=False)
L.lamp("KennelLamp", -28.0, 2.6, -27.0, colour=(1.0, 0.6, 0.35), intensity=0.6, flicker=0.2)

L.save()

# ---- walkthroughs: the plain one and the one that takes the star -----------------


def lever(n, stand, target):
    return [{"go": stand, "note": "before lever %d" % n}, {"face": "A_Lever%d" % n},
            {"press": {"handler": "A_Lever%dZone:Lever.OnButtonPress" % n}, "note": "pull lever %d" % n},
            {"wait": 0.6}]


def eye(n, stand, route=()):
    steps = [{"go": p} for p in route]
    return steps + [{"go": stand, "note": "to eye %d" % n},
                    {"press": {"handler": "C_Eye%d:TakeEye.OnButtonPress" % n}, "note": "take eye %d" % n},
                    {"wait": 0.3}]


head = (lever(1, [-1.0, -0.45], None) + [{"go": [-4.0, 0.0], "through": [[-2.2, 0.0]], "note": "into the pump hall"}]
        + [{"go": [-8.0, -4.0]}] + lever(2, [-8.0, -8.25], None) + [{"go": [-8.0, 4.0], "through": [[-8.0, -4.0]]}]
        + lever(4, [-8.0, 8.25], None) + [{"go": [-4.2, 7.5], "through": [[-8.0, 7.5]]}] + lever(3, [-1.75, 7.5], None)
        + [{"wait": {"until": {"hidden": "HUD/A_Lever3Prompt"}}, "timeout": 2},
           {"go": [-8.0, 7.5], "through": [[-4.2, 7.5]]}, {"go": [-11.5, 0.0], "through": [[-8.0, 4.0], [-8.0, 0.0]]},
           {"wait": 3.2}, {"go": [-21.0, 0.0], "through": [[-13.0, 0.0]], "note": "through the gate"},
           {"go": [-23.0, 0.0], "note": "into the tun hall"},
           {"go": [-28.0, 1.0], "note": "between the pillars"},
           {"go": [-38.2, 1.7], "through": [[-34.0, 1.0]], "note": "to the workbench"},
           {"press": {"handler": "TakeHammer.OnButtonPress"}, "note": "take the hammer"}, {"wait": 0.3},
           {"expect": {"shown": "Player/Camera/Hands/HandHammer"}}])
star = [{"go": [-38.0, -1.0]}, {"go": [-38.0, -4.0], "note": "the star"},
        {"press": {"handler": "PlayAd.ShowRewardedVideo"}, "note": "watch for the star"}, {"ad": "watch"},
        {"wait": {"until": {"hidden": "B_Star"}}, "timeout": 3}, {"go": [-38.0, -1.0]}]
tail = [{"go": [-28.0, 1.0], "through": [[-34.0, 1.0]]}, {"go": [-28.0, -6.6], "note": "before the bricks"},
        {"face": [-28.0, -8.0]}]
for i in range(5):
    tail += [{"press": {"handler": "BrickWall.OnButtonPress"}, "note": "blow %d" % (i + 1)}, {"wait": 0.25}]
tail += [{"wait": {"until": {"hidden": "B_BrickedDoor"}}, "timeout": 3},
         {"go": [-28.0, -10.0], "through": [[-28.0, -8.0]], "note": "into the wine vault"}]
tail += eye(1, [-30.5, -14.75])
tail += eye(2, [-36.7, -13.7], [[-28.0, -12.0], [-32.0, -12.0]])
tail += eye(3, [-18.6, -14.3], [[-32.0, -12.0], [-24.0, -12.0], [-20.0, -12.5]])
tail += eye(4, [-14.4, -13.6], [[-17.0, -12.5]])
tail += [{"expect": {"flag": "TakeEye.Eye", "is": 4}}, {"go": [-20.0, -12.5], "through": [[-17.0, -12.5]]},
         {"go": [-28.0, -12.0], "through": [[-24.0, -12.0]]},
         {"go": [-28.0, -22.0], "through": [[-28.0, -16.0]], "note": "down the run, where something crosses"},
         {"go": [-27.3, -26.2], "through": [[-28.0, -24.0]], "note": "beside the dog"}]
for i in range(4):
    tail += [{"press": {"handler": "Dog.OnButtonPress"}, "note": "give eye %d" % (i + 1)}, {"wait": 0.3}]
tail += [{"expect": {"hidden": "Player/Camera/Hands/HandEye1"}, "note": "the hand is empty again"},
         {"wait": {"until": {"shown": "C_Hatch"}}, "timeout": 3},
         {"go": [-25.4, -28.9], "note": "into the hatch"}, {"wait": {"until": {"scene": 30}}, "timeout": 4}]

desc = ("Four levers in the stair foot, the cistern, the sump and the valve room raise the gate; across the tun hall"
        " the workshop's hammer knocks out the bricks of the wine vault; four eyes from the vault, the pantry, "
        "the kitchen and the larder for the dog open the hatch.")
for sub, steps, d in [("", head + tail, desc), ("stars", head + star + tail, desc + " On the way, the star in the "
                                                                            "alcove north of the workshop.")]:
    p = os.path.join(ROOT, "data", "walkthroughs", sub, "level29.json")
    with open(p, "w") as f:
        f.write('{\n  "description": %s,\n  "steps": [\n%s\n  ]\n}\n' % (
            json.dumps(d), ",\n".join("    " + json.dumps(s) for s in steps)))
