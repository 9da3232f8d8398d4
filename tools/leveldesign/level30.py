"""The mirror library: a reading room and the archive's aisles, a passage
behind the shelf to the collapsed stair hall (the great stair fallen in, its
gallery hanging over the rubble), the workshop, the drawing room and the
parlour's carpet, the foyer and the gallery, the corridor to the study, the
mirror's closet and, below it all, the cellar the mirror draws you into."""

from plan import Level

PLASTER = {"colour": [0.36, 0.3, 0.42], "pattern": "Plaster"}
CHECKER = {"colour": [0.3, 0.27, 0.32], "pattern": "Checker", "patternScale": 2}
BOARDS = {"colour": [0.3, 0.2, 0.14], "pattern": "Wood"}
DARK = {"colour": [0.14, 0.12, 0.16]}
PANEL = {"colour": [0.3, 0.22, 0.18], "pattern": "Wood"}
STONE = {"colour": [0.32, 0.3, 0.33], "pattern": "Stone"}
BRICK = {"colour": [0.36, 0.27, 0.28], "pattern": "Brick"}
CASE = {"colour": [0.24, 0.14, 0.08], "pattern": "Wood", "roughness": 0.4}
DIAL = {"colour": [0.82, 0.78, 0.66], "emissive": [0.1, 0.09, 0.07]}

L = Level("level30.json")
L.keep_as_is("A_Ambience", "Whispers", "C_ExitWay")
L.obj("Player")["position"] = [4.0, 0.95, 1.0]
L.obj("Player")["rotation"] = [0, 0, 0]

# ---- rooms -------------------------------------------------------------
L.room("ReadingRoom", 0, 0, 8, 7, wall=PLASTER, floor=CHECKER, ceiling=DARK)
L.gap(2, 0)
L.room("Archive", 0, -9, 8, 0, wall=PANEL, floor=BOARDS, ceiling=DARK)
L.gap(8, 3.5, width=1.2, along="z")
L.room("ShelfPassage", 8, 2.6, 14, 4.4, wall=STONE, floor=STONE, ceiling=DARK)
L.gap(14, 3.5, along="z")
L.room("ClockHall", 14, -4, 24, 10, h=6.0, wall=PLASTER, floor=CHECKER, ceiling=DARK)
L.gap(16, 10)
L.room("Scullery", 14, 10, 19, 14, wall=BRICK, floor=STONE, ceiling=DARK)
L.gap(24, 3, along="z")
L.room("Workshop", 24, 0, 30, 6, wall=BRICK, floor=BOARDS, ceiling=DARK)
L.gap(19, -4, width=1.2)
L.room("DrawingRoom", 15, -12, 23, -4, wall=PLASTER, floor=BOARDS, ceiling=DARK)
L.gap(15, -9, along="z")
L.room("Parlour", 9, -12, 15, -6, wall=PANEL, floor=BOARDS, ceiling=DARK)
L.gap(19, -12, width=1.2)
L.room("Foyer", 15, -20, 23, -12, wall=PLASTER, floor=CHECKER, ceiling=DARK)
L.gap(23, -16.5, along="z")
L.room("Gallery", 23, -19, 31, -14, wall=PANEL, floor=BOARDS, ceiling=DARK)
L.gap(19, -20, width=1.2)
L.room("StudyCorridor", 18, -28, 20, -20, wall=STONE, floor=STONE, ceiling=DARK)
L.gap(19, -28)
L.room("Study", 12, -34, 24, -28, wall=PANEL, floor=BOARDS, ceiling=DARK)
L.gap(12, -31.1, width=1.2, along="z")
L.room("MirrorCloset", 8.8, -32.6, 12, -29.6, wall=STONE, floor=STONE, ceiling=DARK)
L.room("Cellar", -11.5, -22, -6.3, -15, h=2.6, y0=-0.92, wall=STONE, floor=STONE, ceiling=DARK)

# ---- the puzzle ----------------------------------------------------------
L.group("A_OpenBook", [], (4.0, 1.1, 6.0), 15)
L.group("A_ReadingDesk", [], (4.0, 1.0, 4.8))
L.group("A_RedBook", ["A_BookZone", "A_Mark1"], (6.5, 0.8, -8.5), 110)
L.group("A_SecretShelf", ["A_Mark2"], (8.0, 0.0, 2.9), -90)
L.group("D_BrickedDoor", ["D_BrickAudio", "D_Mark2"], (19.0, 0.0, -4.0), 0)
L.group("D_Hammer", ["D_HammerZone", "D_Mark1"], (29.45, 0.8, 3.0), 210)
L.group("B_Rug", ["B_UnderKey", "B_RugMark"], (11.5, 0.01, -9.0), 0)
L.group("B_BackDoor", ["B_DoorMark"], (18.4, 0.0, -12.0), 0)
L.group("C_KeyPickup", ["C_KeyMark"], (30.3, 0.9, -16.5), 90)
L.group("C_FoyerDoor", ["C_GhostZone", "C_Apparition"], (18.4, 0.0, -20.0), 0)
L.group("C_Candlestick", ["C_CandleMark"], (18.0, 1.3, -33.88), 0)
L.hang("C_Candlestick")
L.group("C_SecretCase", ["C_MirrorDoor", "C_MirrorMark"], (12.0, 0.0, -30.5), 90)

# ---- dressing ----------------------------------------------------------------
# the reading room: the desk with its open book, armchairs and a cold hearth
# the book lies open on a lectern, where it is read standing
L.block("Lectern", (4.0, 0.545, 6.0), (0.6, 1.09, 0.45), {"colour": [0.3, 0.2, 0.13], "pattern": "Wood"})
L.prop("table", "ReadingTable", 6.2, 6.35)
L.prop("chair", "ReadingChair", 6.2, 5.6)
L.prop("candle", "DeskCandle", 6.5, 6.35, y=0.78)
L.prop("shelf", "ReadShelf1", 0.28, 3.0, yaw=90)
L.prop("shelf", "ReadShelf2", 0.28, 5.0, yaw=90)
L.prop("picture_frame", "ReadPicture", 6.0, 6.88, yaw=180, y=1.8)
L.prop("window", "ReadWindow", 6.2, 0.12, y=1.6)
L.prop("ticking_clock", "ReadClock", 7.88, 5.5, yaw=-90, y=2.0)
L.prop("cobweb", "ReadWeb", 7.75, 6.75, y=2.8)
L.lamp("ReadLamp", 1.2, 2.5, 6.0, colour=(1.0, 0.75, 0.55), intensity=0.9, flicker=0.2)

# the archive: five rows of shelves back to back, aisles between them
for i, x in enumerate([1.8, 3.8, 5.8]):
    for j, z in enumerate([-2.0, -3.0, -4.0, -5.0]):
        L.prop("shelf", "Row%d%dA" % (i, j), x - 0.19, z, yaw=-90)
        L.prop("shelf", "Row%d%dB" % (i, j), x + 0.19, z, yaw=90)
L.prop("table", "ArchiveTable", 6.5, -8.5)
L.prop("candle", "ArchiveCandle", 6.0, -8.5, y=0.78)
L.prop("crate", "ArchiveCrate", 0.6, -8.4)
L.prop("cobweb", "ArchiveWeb", 0.25, -8.75, y=2.8)
L.lamp("ArchiveLamp", 4.0, 2.6, -7.0, colour=(0.75, 0.7, 1.0), intensity=0.7, flicker=0.4)
L.lamp("ArchiveLamp2", 4.0, 2.6, -1.0, colour=(1.0, 0.75, 0.55), intensity=0.5, flicker=0.1)
L.lamp("PassageLamp", 11.0, 2.5, 3.5, colour=(0.7, 0.65, 0.9), intensity=0.5, flicker=0.5)

# the clock hall: long-case clocks down the west wall, small clocks up the east, the great face over the scullery
# door and its pendulum swinging through the height of the room
for i, z in enumerate([-2.5, 0.5, 6.5, 8.8]):
    L.block("LongCase%d" % i, (14.45, 1.1, z), (0.5, 2.2, 0.7), CASE)
    L.block("LongFace%d" % i, (14.71, 1.75, z), (0.02, 0.34, 0.34), dict(DIAL, primitive="Cylinder"),
            collider=False, hung=True)
    L.extra[-1]["rotation"] = [0, 0, 90]
for i, (z, y) in enumerate([(-2.0, 1.8), (-0.5, 2.6), (1.2, 1.5), (5.5, 2.2), (7.5, 1.7), (9.0, 2.9)]):
    L.prop("ticking_clock", "WallClock%d" % i, 23.88, z, yaw=-90, y=y)
L.block("GreatFace", (19.5, 4.1, 9.86), (2.6, 0.04, 2.6), dict(DIAL, primitive="Cylinder"), collider=False, hung=True)
L.extra[-1]["rotation"] = [90, 0, 0]
L.block("GreatRim", (19.5, 4.1, 9.88), (2.8, 0.03, 2.8), dict(CASE, primitive="Cylinder"), collider=False, hung=True)
L.extra[-1]["rotation"] = [90, 0, 0]
L.block("HourHand", (19.5, 4.35, 9.82), (0.08, 0.6, 0.02), {"colour": [0.05, 0.05, 0.05]}, collider=False, hung=True)
L.block("MinuteHand", (19.85, 4.1, 9.81), (0.75, 0.05, 0.02), {"colour": [0.05, 0.05, 0.05]}, collider=False, hung=True)
L.add({"name": "Pendulum", "position": [19.5, 5.9, 8.9], "hung": True, "components": {"clip_player": {
    "playOnCreate": "Swing", "clips": [{"name": "Swing", "length": 2.4, "loop": True, "tracks": [
        {"path": "", "property": "rotation", "keys": [
            {"time": 0, "value": [0, 0, -22]}, {"time": 1.2, "value": [0, 0, 22]}, {"time": 2.4, "value": [0, 0, -22]}]}]}]}},
    "children": [
        {"name": "Rod", "position": [0, -1.6, 0], "components": {"mesh": {
            "primitive": "Box", "size": [0.05, 3.2, 0.05], "colour": [0.45, 0.36, 0.16], "roughness": 0.3}}},
        {"name": "Bob", "position": [0, -3.3, 0], "components": {"mesh": {
            "primitive": "Cylinder", "size": [0.6, 0.06, 0.6], "colour": [0.6, 0.48, 0.2], "roughness": 0.25,
            "emissive": [0.08, 0.06, 0.02]}}}]})
L.extra[-1]["children"][1]["rotation"] = [90, 0, 0]
L.prop("pillar", "HallPillar1", 23.5, -3.5)
L.prop("pillar", "HallPillar2", 23.5, 9.5)
L.prop("window", "HallWindow", 14.12, 3.5, yaw=90, y=4.4)
L.prop("picture_frame", "HallPortrait", 23.88, 3.0, yaw=-90, y=4.4)
L.prop("cobweb", "HallWeb", 23.75, -3.75, y=5.8)
L.prop("creaking_shutter", "HallShutter", 14.2, 3.5, yaw=90, y=4.0)
L.hanging_lamp("HallLamp", 19.0, 1.0, 6.0, colour=(1.0, 0.75, 0.5), intensity=1.0, rng=10, swing=6, period=4.8)
L.lamp("HallLow", 19.5, 2.2, 7.5, colour=(0.9, 0.75, 0.45), intensity=0.6, rng=6, flicker=0.4)

L.prop("table", "SculleryTable", 17.5, 13.4)
L.prop("barrel", "SculleryBarrel", 14.6, 13.4)
L.prop("dripping_tap", "SculleryTap", 18.9, 12.0, yaw=-90, y=1.0)
L.lamp("SculleryLamp", 16.5, 2.5, 12.0, colour=(0.8, 0.7, 0.6), intensity=0.5, flicker=0.5)

L.prop("table", "WorkBench", 29.5, 3.0, yaw=90)
L.prop("shelf", "WorkShelf", 27.0, 0.28)
L.prop("crate", "WorkCrate", 24.6, 5.4)
L.prop("cobweb", "WorkWeb", 29.75, 5.75, y=2.8)
L.lamp("WorkLamp", 27.0, 2.6, 3.0, colour=(1.0, 0.72, 0.45), intensity=0.8, flicker=0.2)

# the drawing room and the parlour
L.prop("table", "DrawTable", 21.5, -7.0)
L.prop("chair", "DrawChair1", 21.5, -6.2, yaw=180)
L.prop("chair", "DrawChair2", 21.5, -7.8)
L.prop("candle", "DrawCandle", 21.2, -7.0, y=0.78)
L.prop("shelf", "DrawShelf", 15.28, -5.5, yaw=90)
L.prop("picture_frame", "DrawPicture", 22.88, -9.5, yaw=-90, y=1.8)
L.lamp("DrawLamp", 19.0, 2.6, -8.0, colour=(1.0, 0.78, 0.55), intensity=0.8, flicker=0.15)
L.prop("bed", "Daybed", 10.3, -11.0, yaw=90)
L.prop("chair", "ParlourChair", 13.8, -11.3)
L.prop("picture_frame", "ParlourPicture", 12.0, -11.88, y=1.8)
L.prop("cobweb", "ParlourWeb", 9.25, -11.75, y=2.8)
L.lamp("ParlourLamp", 12.0, 2.6, -9.0, colour=(1.0, 0.7, 0.6), intensity=0.7, flicker=0.3)

# the foyer and the gallery of portraits
L.prop("pillar", "FoyerPillar1", 16.0, -19.0)
L.prop("pillar", "FoyerPillar2", 22.0, -19.0)
L.prop("table", "FoyerTable", 16.0, -13.0)
L.prop("candle", "FoyerCandle", 16.2, -13.0, y=0.78)
L.prop("window", "FoyerWindow", 15.12, -16.0, yaw=90, y=1.6)
L.lamp("FoyerLamp", 19.0, 2.6, -16.0, colour=(0.8, 0.75, 1.0), intensity=0.7, flicker=0.35)
for i, x in enumerate([25.0, 27.5]):
    L.prop("picture_frame", "GalleryPic%d" % i, x, -18.88, y=1.7)
    L.prop("picture_frame", "GalleryPicS%d" % i, x, -14.12, yaw=180, y=1.7)
L.prop("cobweb", "GalleryWeb", 30.75, -18.75, y=2.8)
L.lamp("GalleryLamp", 27.0, 2.6, -16.5, colour=(1.0, 0.75, 0.55), intensity=0.6, flicker=0.3)
L.lamp("CorridorLamp", 19.0, 2.5, -24.0, colour=(0.6, 0.6, 0.9), intensity=0.5, flicker=0.6)

# the study and the mirror's closet
L.prop("table", "StudyDesk", 21.5, -30.0)
L.prop("chair", "StudyChair", 21.5, -30.8)
L.prop("candle", "StudyCandle", 21.8, -30.0, y=0.78)
L.prop("shelf", "StudyShelf1", 14.0, -33.72)
L.prop("shelf", "StudyShelf2", 23.72, -32.0, yaw=-90)
L.prop("picture_frame", "StudyPicture", 15.5, -28.12, yaw=180, y=1.8)
L.prop("cobweb", "StudyWeb", 23.75, -33.75, y=2.8)
L.lamp("StudyLamp", 18.0, 2.6, -31.0, colour=(1.0, 0.72, 0.5), intensity=0.7, flicker=0.2)
L.lamp("ClosetLamp", 10.4, 2.5, -31.1, colour=(0.6, 0.7, 1.0), intensity=0.4, flicker=0.5)

# the cellar under the house
L.prop("barrel", "CellarBarrel1", -10.9, -15.6, y=-0.92)
L.prop("crate", "CellarCrate", -6.9, -21.4, y=-0.92)
L.prop("cobweb", "CellarWeb", -11.25, -21.75, y=1.48)
L.lamp("CellarLamp", -8.9, 1.4, -18.5, colour=(0.6, 0.7, 1.0), intensity=0.6, flicker=0.3)

L.save()
