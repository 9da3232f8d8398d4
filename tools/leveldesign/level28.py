"""The cold wing: a boot room, the morning room's carpet, the back passage,
the glass house with its benches of dead plants, the potting shed's tool
cupboard, the gardener's cottage and the ice house."""

from plan import Level

PLASTER = {"colour": [0.42, 0.44, 0.48], "pattern": "Plaster"}
FLAG = {"colour": [0.3, 0.3, 0.32], "pattern": "Stone"}
BRICK = {"colour": [0.4, 0.3, 0.26], "pattern": "Brick"}
ROSE = {"colour": [0.45, 0.36, 0.36], "pattern": "Plaster"}
BOARDS = {"colour": [0.32, 0.22, 0.14], "pattern": "Wood"}
STONE = {"colour": [0.3, 0.3, 0.33], "pattern": "Stone"}
GLASS_WALL = {"colour": [0.33, 0.4, 0.37], "pattern": "Plaster"}
TILES = {"colour": [0.3, 0.32, 0.3], "pattern": "Checker", "patternScale": 2}
GLASS_ROOF = {"colour": [0.16, 0.2, 0.23], "emissive": [0.02, 0.03, 0.04]}
SHED = {"colour": [0.35, 0.25, 0.16], "pattern": "Wood"}
ICE = {"colour": [0.34, 0.38, 0.44], "pattern": "Stone"}
DARK = {"colour": [0.18, 0.18, 0.19]}
IRON = {"colour": [0.12, 0.12, 0.13], "roughness": 0.4}
POT = {"colour": [0.48, 0.26, 0.16], "roughness": 0.9}
DEAD = {"colour": [0.22, 0.2, 0.12], "roughness": 1}

L = Level("level28.json")
L.keep_as_is("A_Ambience", "A_Ambience2", "Steps", "B_WardrobeScripts")
L.obj("Player")["position"] = [-1.8, 0.95, 0.0]
L.obj("Player")["rotation"] = [0, 90, 0]

# ---- rooms -------------------------------------------------------------
L.room("BootRoom", -3, -2, 3, 2, wall=PLASTER, floor=FLAG, ceiling=DARK)
L.gap(3, 0, along="z")
L.room("ColdCorridor", 3, -1, 12, 1, wall=BRICK, floor=FLAG, ceiling=DARK)
L.gap(12, 0, along="z")
L.room("MorningRoom", 12, -3, 20, 5, wall=ROSE, floor=BOARDS, ceiling=DARK)
L.gap(15.5, 5)
L.room("SewingRoom", 13, 5, 18, 9, wall=ROSE, floor=BOARDS, ceiling=DARK)
L.gap(16, -3, width=1.2)
L.room("BackPassage", 15, -11, 17, -3, wall=STONE, floor=FLAG, ceiling=DARK)
L.gap(16, -11)
L.room("GlassHouse", 8, -21, 22, -11, h=4.5, wall=GLASS_WALL, floor=TILES, ceiling=GLASS_ROOF)
L.gap(20, -21)
L.room("SeedStore", 18, -25, 22, -21, wall=SHED, floor=BOARDS, ceiling=DARK)
L.gap(22, -15.5, along="z")
L.room("PottingShed", 22, -18, 27, -13, wall=SHED, floor=BOARDS, ceiling=DARK)
L.gap(8, -16, width=1.2, along="z")
L.room("Cottage", 0, -20, 8, -12, wall=BRICK, floor=BOARDS, ceiling=DARK)
L.gap(5, -20, width=1.2)
L.room("IceHouse", 1, -27, 8, -20, wall=ICE, floor=ICE, ceiling=DARK)

# ---- the puzzle, moved in with its marks ---------------------------------
L.group("A_Rug", ["A_UnderKey", "A_RugMark"], (17.0, 0.01, 2.0), 0)
L.group("A_BackDoor", ["A_DoorMark", "A_BackGhost"], (15.4, 0.0, -3.0), 0)
L.group("B_Wardrobe1", ["B_AxeZone", "B_WardrobeMark"], (26.6, 0.0, -15.5), -90)
L.group("B_Planks", ["B_WoodAudio", "B_PlankMark"], (8.15, 0.0, -16.0), 180)
L.group("C_Chest1", ["C_ChestMark", "C_KeyMark", "C_Mark1"], (1.0, 0.0, -14.0), 90)
L.group("C_HeavyDoor", ["C_Mark2"], (4.4, 0.0, -20.0), 0)
L.group("C_Exit", ["C_ExitMark"], (3.2, 1.2, -25.2), 0)
L.keep_as_is("B_WardrobeScripts")

# ---- the boot room, where it starts ------------------------------------------
L.prop("table", "BootBench", -2.4, -1.4, yaw=0)
L.prop("crate", "BootCrate", -2.4, 1.3)
L.prop("shelf", "BootShelf", 0.6, -1.7)
L.prop("picture_frame", "BootPicture", -2.88, 0.2, yaw=90, y=1.7)
L.prop("cobweb", "BootWeb", -2.75, -1.75, y=2.8)
L.prop("ticking_clock", "BootClock", 1.8, 1.88, yaw=180, y=1.9)
L.lamp("BootLamp", -2.2, 2.6, 0.9, colour=(0.75, 0.8, 1.0), intensity=0.9, flicker=0.4)

# the corridor: a window on the yard and a pair of boots
L.prop("window", "CorridorWindow", 7.5, 0.9, yaw=180, y=1.6)
L.prop("barrel", "CorridorBarrel", 10.8, -0.45)
L.lamp("CorridorLamp", 7.5, 2.2, 0.0, colour=(0.7, 0.76, 1.0), intensity=0.8, rng=6, flicker=0.2)

# the morning room: its carpet, a card table and the hearth
L.prop("table", "MorningTable", 14.2, -1.6)
L.prop("chair", "MorningChair1", 14.2, -0.8, yaw=180)
L.prop("chair", "MorningChair2", 13.1, -1.6, yaw=90)
L.prop("candle", "MorningCandle", 14.4, -1.6, y=0.78)
L.prop("shelf", "MorningShelf", 19.72, 0.2, yaw=-90)
L.prop("picture_frame", "MorningPicture", 18.2, -2.88, y=1.8)
L.prop("window", "MorningWindow", 19.88, 3.2, yaw=-90, y=1.6)
L.block("Hearth", (12.45, 0.55, 3.4), (0.7, 1.1, 1.6), {"colour": [0.25, 0.23, 0.22], "pattern": "Stone"})
L.block("HearthMouth", (12.81, 0.35, 3.4), (0.02, 0.5, 0.8), {"colour": [0.02, 0.02, 0.02],
                                                             "emissive": [0.08, 0.03, 0.01]}, collider=False)
L.prop("cobweb", "MorningWeb", 19.75, -2.75, y=2.8)
L.lamp("MorningLamp", 16.0, 2.6, 1.0, colour=(1.0, 0.8, 0.6), intensity=0.9, flicker=0.15)

# the sewing room: a dead end with a covered form and a chair
L.prop("table", "SewingTable", 16.6, 8.4)
L.prop("chair", "SewingChair", 16.6, 7.6, yaw=180)
L.prop("candle", "SewingCandle", 16.2, 8.4, y=0.78)
L.block("DressForm", (14.0, 0.8, 8.1), (0.45, 1.6, 0.45), {"colour": [0.78, 0.76, 0.72], "roughness": 1})
L.prop("cobweb", "SewingWeb", 13.25, 8.75, y=2.8)
L.prop("music_box", "SewingMusicBox", 16.6, 8.5, y=0.78)
L.lamp("SewingLamp", 15.5, 2.5, 7.0, colour=(0.9, 0.7, 0.7), intensity=0.6, flicker=0.5)

# the back passage
L.lamp("PassageLamp", 16.0, 2.5, -7.0, colour=(0.7, 0.75, 1.0), intensity=0.6, flicker=0.6)

# the glass house: two rows of benches, dead plants in their pots, iron ribs under a dark glass roof
for i, x in enumerate([11.0, 14.5, 18.0]):
    for j, z in enumerate([-13.6, -18.4]):
        L.prop("table", "Bench%d%d" % (i, j), x, z)
        for k, dx in enumerate([-0.35, 0.35]):
            L.block("Pot%d%d%d" % (i, j, k), (x + dx, 0.9, z), (0.26, 0.24, 0.26), dict(POT, primitive="Cylinder"),
                    collider=False)
            L.block("Stalk%d%d%d" % (i, j, k), (x + dx, 1.2, z), (0.04, 0.36, 0.04), DEAD, collider=False)
for i, x in enumerate([10.0, 13.0, 16.0, 19.0]):
    L.block("Rib%d" % i, (x, 4.4, -16.0), (0.1, 0.2, 10.0), IRON, collider=False)
for i, x in enumerate([10.5, 14.0, 17.5]):
    L.prop("window", "GlassNorth%d" % i, x, -20.9, y=1.7)
for i, x in enumerate([10.5, 13.0, 19.0]):
    L.prop("window", "GlassSouth%d" % i, x, -11.1, yaw=180, y=1.7)
L.prop("window", "GlassEast", 21.9, -12.6, yaw=-90, y=1.7)
L.prop("barrel", "WaterButt", 21.4, -20.3)
L.prop("dripping_tap", "GlassTap", 21.8, -19.5, yaw=-90, y=1.0)
L.prop("cobweb", "GlassWeb", 8.25, -20.75, y=4.3)
L.lamp("GlassMoon1", 12.0, 4.0, -16.0, colour=(0.55, 0.65, 0.9), intensity=0.8, rng=9, flicker=0.05)
L.lamp("GlassMoon2", 18.5, 4.0, -16.0, colour=(0.55, 0.65, 0.9), intensity=0.7, rng=9, flicker=0.3)

# the seed store: a dead end of crates
L.prop("crate", "SeedCrate1", 18.6, -24.4)
L.prop("crate", "SeedCrate2", 18.6, -24.4, y=0.8)
L.prop("crate", "SeedCrate3", 21.4, -24.4)
L.prop("shelf", "SeedShelf", 18.32, -22.6, yaw=90)
L.prop("cobweb", "SeedWeb", 21.75, -24.75, y=2.8)
L.lamp("SeedLamp", 20.0, 2.5, -23.0, colour=(0.8, 0.7, 0.5), intensity=0.5, flicker=0.6)

# the potting shed
L.prop("table", "PottingTable", 24.5, -17.5)
L.prop("crate", "ShedCrate", 22.6, -13.6)
L.prop("barrel", "ShedBarrel", 26.4, -13.6)
L.prop("cobweb", "ShedWeb", 26.75, -17.75, y=2.8)
L.lamp("ShedLamp", 24.5, 2.5, -15.5, colour=(1.0, 0.75, 0.5), intensity=0.7, flicker=0.3)

# the gardener's cottage
L.prop("bed", "CottageBed", 6.9, -13.3, yaw=90)
L.prop("table", "CottageTable", 3.5, -19.4)
L.prop("chair", "CottageChair", 2.5, -19.4, yaw=90)
L.prop("candle", "CottageCandle", 3.7, -19.4, y=0.78)
L.prop("picture_frame", "CottagePicture", 3.0, -12.12, yaw=180, y=1.8)
L.prop("window", "CottageWindow", 0.12, -17.8, yaw=90, y=1.6)
L.prop("humming_boiler", "CottageStove", 7.4, -19.4, yaw=-90)
L.prop("cobweb", "CottageWeb", 0.25, -19.75, y=2.8)
L.lamp("CottageLamp", 4.0, 2.6, -15.5, colour=(1.0, 0.78, 0.5), intensity=0.9, flicker=0.2)

# the ice house: stacked blocks of old ice and the way out
for i, (x, z) in enumerate([(7.2, -26.2), (7.2, -25.0), (1.8, -21.0)]):
    L.block("IceBlock%d" % i, (x, 0.4, z), (0.8, 0.8, 0.8), {"colour": [0.6, 0.7, 0.8], "roughness": 0.2,
                                                            "emissive": [0.04, 0.06, 0.08]})
L.prop("stairs", "IceStairs", 5.0, -25.0)
L.prop("cobweb", "IceWeb", 7.75, -26.75, y=2.8)
L.lamp("IceLamp", 4.5, 2.5, -23.5, colour=(0.6, 0.75, 1.0), intensity=0.8, flicker=0.5)

L.save()
