"""The cold wing: a boot room, the morning room's carpet, the back passage,
the ballroom (a mirrored wall cracked across, a piano, chairs along the
walls for a dance no one came to), the cloakroom's wardrobe, the card room,
the steward's room and the ice house."""

from plan import Level

PLASTER = {"colour": [0.42, 0.44, 0.48], "pattern": "Plaster"}
FLAG = {"colour": [0.3, 0.3, 0.32], "pattern": "Stone"}
BRICK = {"colour": [0.4, 0.3, 0.26], "pattern": "Brick"}
ROSE = {"colour": [0.45, 0.36, 0.36], "pattern": "Plaster"}
BOARDS = {"colour": [0.32, 0.22, 0.14], "pattern": "Wood"}
STONE = {"colour": [0.3, 0.3, 0.33], "pattern": "Stone"}
BALL_WALL = {"colour": [0.4, 0.43, 0.47], "pattern": "Plaster"}
PARQUET = {"colour": [0.36, 0.26, 0.17], "pattern": "Wood", "patternScale": 0.5}
BALL_CEIL = {"colour": [0.22, 0.22, 0.25]}
MIRROR = {"colour": [0.5, 0.56, 0.62], "roughness": 0.05, "emissive": [0.06, 0.07, 0.09]}
LACQUER = {"colour": [0.05, 0.04, 0.04], "roughness": 0.2}
SHED = {"colour": [0.35, 0.25, 0.16], "pattern": "Wood"}
ICE = {"colour": [0.34, 0.38, 0.44], "pattern": "Stone"}
DARK = {"colour": [0.18, 0.18, 0.19]}
IRON = {"colour": [0.12, 0.12, 0.13], "roughness": 0.4}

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
L.room("Ballroom", 8, -21, 22, -11, h=4.5, wall=BALL_WALL, floor=PARQUET, ceiling=BALL_CEIL)
L.gap(20, -21)
L.room("CardRoom", 18, -25, 22, -21, wall=SHED, floor=BOARDS, ceiling=DARK)
L.gap(22, -15.5, along="z")
L.room("Cloakroom", 22, -18, 27, -13, wall=SHED, floor=BOARDS, ceiling=DARK)
L.gap(8, -16, width=1.2, along="z")
L.room("StewardRoom", 0, -20, 8, -12, wall=BRICK, floor=BOARDS, ceiling=DARK)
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
L.hang("B_Planks", "C_ChestMark", "C_KeyMark")

# ---- the boot room, where it starts ------------------------------------------
L.prop("table", "BootBench", -2.25, -1.4, yaw=0)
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
L.block("HearthMouth", (12.81, 0.3, 3.4), (0.02, 0.6, 0.8), {"colour": [0.02, 0.02, 0.02],
                                                             "emissive": [0.08, 0.03, 0.01]}, collider=False)
L.prop("cobweb", "MorningWeb", 19.75, -2.75, y=2.8)
L.lamp("MorningLamp", 16.0, 2.6, 1.0, colour=(1.0, 0.8, 0.6), intensity=0.9, flicker=0.15)

# the sewing room: a dead end with a covered form and a chair
L.prop("table", "SewingTable", 16.6, 8.4)
L.prop("chair", "SewingChair", 16.6, 7.6, yaw=180)
L.prop("candle", "SewingCandle", 16.2, 8.4, y=0.78)
L.block("DressForm", (14.0, 0.8, 8.1), (0.45, 1.6, 0.45), {"colour": [0.78, 0.76, 0.72], "roughness": 1})
L.prop("cobweb", "SewingWeb", 13.25, 8.75, y=2.8)
L.prop("music_box", "SewingMusicBox", 16.6, 8.5, y=0.84)
L.lamp("SewingLamp", 15.5, 2.5, 7.0, colour=(0.9, 0.7, 0.7), intensity=0.6, flicker=0.5)

# the back passage
L.lamp("PassageLamp", 16.0, 2.5, -7.0, colour=(0.7, 0.75, 1.0), intensity=0.6, flicker=0.6)

# the ballroom: a wall of mirrors cracked across, the piano, gilt chairs along the walls, a chandelier gone dark
for i, x in enumerate([10.5, 13.5, 18.5]):
    L.block("Mirror%d" % i, (x, 2.2, -20.89), (2.2, 3.4, 0.02), MIRROR, collider=False, hung=True)
L.block("MirrorCrack", (13.5, 2.3, -20.87), (0.03, 3.2, 0.01), {"colour": [0.02, 0.02, 0.03]}, collider=False,
        hung=True)
L.extra[-1]["rotation"] = [0, 0, 28]  # corner to corner across the middle glass
for i, x in enumerate([12.0, 15.0, 18.0]):
    L.prop("pillar", "Pilaster%d" % i, x, -11.45)
for i, x in enumerate([9.2, 10.2, 11.2, 20.8]):
    L.prop("chair", "WallChairS%d" % i, x, -11.5, yaw=180)
for i, z in enumerate([-19.5, -18.5, -13.5, -12.5]):
    L.prop("chair", "WallChairW%d" % i, 8.5, z, yaw=90)
L.block("PianoBody", (19.8, 0.55, -19.4), (1.5, 0.3, 1.9), LACQUER)
L.block("PianoLegs", (19.8, 0.2, -19.4), (1.3, 0.4, 1.7), {"colour": [0.04, 0.03, 0.03]})
L.block("PianoKeys", (19.8, 0.74, -18.35), (1.3, 0.06, 0.22), {"colour": [0.85, 0.83, 0.78]}, collider=False)
L.block("PianoLid", (20.35, 1.2, -19.4), (0.05, 1.1, 1.8), LACQUER, collider=False, hung=True)  # propped open
L.extra[-1]["rotation"] = [0, 0, -35]
L.prop("chair", "PianoStool", 19.8, -17.6, yaw=180)
L.prop("window", "BallWindowS", 13.0, -11.1, yaw=180, y=1.9)
L.prop("window", "BallWindowE", 21.9, -12.6, yaw=-90, y=1.9)
L.prop("creaking_shutter", "BallShutter", 21.85, -12.6, yaw=-90, y=2.4)
L.prop("cobweb", "BallWeb", 8.25, -20.75, y=4.3)
L.hanging_lamp("Chandelier", 15.0, -16.0, 4.5, colour=(0.7, 0.75, 1.0), intensity=0.9, rng=10, swing=3, period=6.0)
L.lamp("BallMoon", 19.0, 3.5, -13.0, colour=(0.55, 0.65, 0.9), intensity=0.6, rng=9, flicker=0.3)

# the card room: a dead end, the table still laid
L.prop("table", "CardTable", 20.0, -23.4)
L.prop("chair", "CardChair1", 20.0, -24.2)
L.prop("chair", "CardChair2", 18.9, -23.4, yaw=90)
L.prop("candle", "CardCandle", 20.2, -23.4, y=0.78)
L.prop("shelf", "CardShelf", 21.68, -22.6, yaw=-90)
L.prop("cobweb", "CardWeb", 18.25, -24.75, y=2.8)
L.lamp("CardLamp", 20.0, 2.5, -23.0, colour=(0.8, 0.7, 0.5), intensity=0.5, flicker=0.6)

# the cloakroom
L.prop("table", "CloakTable", 24.5, -17.5)
L.prop("crate", "CloakTrunk", 22.6, -13.6)
L.prop("barrel", "CloakBarrel", 26.4, -13.6)
L.prop("cobweb", "CloakWeb", 26.75, -17.75, y=2.8)
L.lamp("CloakLamp", 24.5, 2.5, -15.5, colour=(1.0, 0.75, 0.5), intensity=0.7, flicker=0.3)

# the steward's room
L.prop("bed", "StewardBed", 6.8, -13.3, yaw=90)
L.prop("table", "StewardTable", 3.5, -19.4)
L.prop("chair", "StewardChair", 2.5, -19.4, yaw=90)
L.prop("candle", "StewardCandle", 3.7, -19.4, y=0.78)
L.prop("picture_frame", "StewardPicture", 3.0, -12.12, yaw=180, y=1.8)
L.prop("window", "StewardWindow", 0.12, -17.8, yaw=90, y=1.6)
L.prop("humming_boiler", "StewardStove", 7.4, -19.4, yaw=-90)
L.prop("cobweb", "StewardWeb", 0.25, -19.75, y=2.8)
L.lamp("StewardLamp", 4.0, 2.6, -15.5, colour=(1.0, 0.78, 0.5), intensity=0.9, flicker=0.2)

# the ice house: stacked blocks of old ice and the way out
for i, (x, z) in enumerate([(7.2, -26.2), (7.2, -25.0), (1.8, -21.0)]):
    L.block("IceBlock%d" % i, (x, 0.4, z), (0.8, 0.8, 0.8), {"colour": [0.6, 0.7, 0.8], "roughness": 0.2,
                                                            "emissive": [0.04, 0.06, 0.08]})
L.prop("stairs", "IceStairs", 5.0, -25.0)
L.prop("cobweb", "IceWeb", 7.75, -26.75, y=2.8)
L.lamp("IceLamp", 4.5, 2.5, -23.5, colour=(0.6, 0.75, 1.0), intensity=0.8, flicker=0.5)

L.save()
