"""Furniture and woodwork: origin on the floor at the centre, front toward +z, sizes in metres matching
the colliders of the props that use them."""

import math

import geom as g
import kit
from kit import model


def turned_leg(part, x, z, height, r=0.035, segs=10):
    prof = [(r * 0.8, 0), (r, 0.04), (r * 0.75, 0.1), (r * 0.7, height * 0.5), (r * 1.15, height * 0.62),
            (r * 0.75, height * 0.7), (r * 1.05, height - 0.1), (r * 1.05, height), (0, height)]
    g.lathe(part, [(0, 0)] + prof, segs, g.translate(x, 0, z))


@model("table", "a kitchen table, 1.2 by 0.7 and 0.78 high, turned legs and an apron")
def table():
    m = g.Mesh()
    top, legs = m.part("top"), m.part("legs")
    g.rounded_box(top, (1.2, 0.05, 0.7), 0.015, (0, 0.755, 0))
    for sx in (-1, 1):
        for sz in (-1, 1):
            turned_leg(legs, sx * 0.53, sz * 0.28, 0.73)
    for sz in (-1, 1):
        g.box(legs, (0.98, 0.1, 0.025), (0, 0.68, sz * 0.28))
    for sx in (-1, 1):
        g.box(legs, (0.025, 0.1, 0.5), (sx * 0.53, 0.68, 0))
    return m, {"top": kit.dark_wood((0.55, 0.38, 0.24)), "legs": kit.dark_wood((0.4, 0.26, 0.16))}


@model("chair", "a wooden chair with a slatted back on its -z side")
def chair():
    m = g.Mesh()
    w = m.part("wood")
    g.rounded_box(w, (0.46, 0.045, 0.44), 0.012, (0, 0.46, 0.01))
    for sx in (-1, 1):
        turned_leg(w, sx * 0.2, 0.2, 0.44, r=0.022)
        # back posts run from the floor to the top rail
        g.box(w, (0.04, 0.96, 0.04), (sx * 0.2, 0.48, -0.2))
        g.box(w, (0.02, 0.02, 0.36), (sx * 0.2, 0.16, 0))
    g.rounded_box(w, (0.44, 0.08, 0.035), 0.01, (0, 0.91, -0.2))
    for i in range(3):
        g.box(w, (0.035, 0.36, 0.02), (-0.09 + i * 0.09, 0.7, -0.2))
    g.box(w, (0.38, 0.03, 0.025), (0, 0.52, -0.2))
    return m, {"wood": kit.dark_wood((0.42, 0.28, 0.17))}


@model("bed", "an iron bedstead, 1.04 by 2.04, head at -z, with mattress, pillow and a blanket")
def bed():
    m = g.Mesh()
    iron, cloth, blanket = m.part("iron"), m.part("linen"), m.part("blanket")
    for z, top in ((-1.0, 1.1), (1.0, 0.8)):
        for x in (-0.5, 0.5):
            g.cylinder(iron, 0.025, top, 8, g.translate(x, 0, z))
            g.ellipsoid(iron, (0.035, 0.035, 0.035), (x, top + 0.02, z), 8, 6)
        g.tube(iron, [(-0.5, top - 0.04, z), (0.5, top - 0.04, z)], 0.018, 8)
        g.tube(iron, [(-0.5, 0.3, z), (0.5, 0.3, z)], 0.018, 8)
        for i in range(5):
            x = -0.32 + i * 0.16
            g.tube(iron, [(x, 0.3, z), (x, top - 0.04, z)], 0.01, 6, caps=False)
    for x in (-0.5, 0.5):
        g.box(iron, (0.03, 0.08, 2.0), (x, 0.28, 0))
    g.rounded_box(cloth, (0.96, 0.16, 1.94), 0.05, (0, 0.4, 0.0), uv_scale=1.2)
    g.ellipsoid(cloth, (0.33, 0.06, 0.16), (0, 0.53, -0.76), 14, 8)
    # a blanket over the lower two thirds, hanging a little over the sides

    def drape(u, v):
        x = (u - 0.5) * 1.04
        z = -0.35 + v * 1.32
        edge = max(0.0, abs(x) - 0.44) / 0.08
        y = 0.49 - 0.14 * min(edge, 1.0) ** 2 + 0.012 * math.sin(v * 18 + u * 3)
        return (x, y, z)

    g.surface(blanket, drape, 10, 12, uv=lambda u, v: (u * 2, v * 2.5),
              outward=lambda p, n: n if n[1] >= 0 else g.v_scale(n, -1))
    return m, {"iron": kit.iron((0.22, 0.21, 0.21)), "linen": kit.mat((0.72, 0.7, 0.64), 0.95, tex="cloth"),
               "blanket": kit.mat((0.42, 0.2, 0.16), 0.95, tex="cloth", double=True)}


@model("crate", "a slatted crate 0.8 on a side, braced, with dark corner battens")
def crate():
    m = g.Mesh()
    body, frame = m.part("boards"), m.part("frame")
    g.box(body, (0.76, 0.76, 0.76), (0, 0.4, 0), uv_scale=1.6)
    t = 0.06
    for sx in (-1, 1):
        for sz in (-1, 1):
            g.box(frame, (t, 0.8, t), (sx * (0.4 - t / 2), 0.4, sz * (0.4 - t / 2)))
    for sy in (-1, 1):
        y = 0.4 + sy * (0.4 - t / 2)
        for sz in (-1, 1):
            g.box(frame, (0.8 - 2 * t, t, t), (0, y, sz * (0.4 - t / 2)))
        for sx in (-1, 1):
            g.box(frame, (t, t, 0.8 - 2 * t), (sx * (0.4 - t / 2), y, 0))
    # a diagonal brace on each side face
    ln = math.hypot(0.68, 0.68)
    for ry in (0, 90, 180, 270):
        g.box(frame, (ln, 0.05, 0.02), (0, 0, 0), g.chain(g.rot_y(ry), g.translate(0, 0.4, 0.385), g.rot_z(45)))
    return m, {"boards": kit.boards((0.62, 0.47, 0.3)), "frame": kit.dark_wood((0.4, 0.28, 0.17))}


@model("barrel", "a bellied oak barrel, 0.6 across and 0.9 high, with iron hoops")
def barrel():
    m = g.Mesh()
    staves, hoops = m.part("staves"), m.part("hoops")
    prof = []
    for i in range(9):
        y = 0.9 * i / 8
        r = 0.25 + 0.05 * math.sin(math.pi * i / 8)
        prof.append((r, y))
    g.lathe(staves, prof + [(0.23, 0.9), (0.23, 0.87), (0, 0.87)], 20, uv_u=4.0)
    for y in (0.08, 0.26, 0.64, 0.82):
        r = 0.25 + 0.05 * math.sin(math.pi * y / 0.9) + 0.004
        g.lathe(hoops, [(r, y - 0.025), (r + 0.006, y - 0.02), (r + 0.006, y + 0.02), (r, y + 0.025)], 20)
    return m, {"staves": kit.mat((0.5, 0.34, 0.2), 0.8, tex="planks", normal="planks_n"),
               "hoops": kit.iron((0.25, 0.24, 0.23))}


@model("wardrobe", "a tall wardrobe 1.2 wide and 0.6 deep on y = 0 with cornice and feet; its two doors are "
       "their own models so they can swing")
def wardrobe():
    m = g.Mesh()
    body = m.part("body")
    g.box(body, (1.14, 1.86, 0.6), (0, 1.05, 0))
    g.rounded_box(body, (1.2, 0.1, 0.62), 0.02, (0, 2.04, 0))
    g.box(body, (1.16, 0.08, 0.62), (0, 0.15, 0))
    for sx in (-1, 1):
        for sz in (-1, 1):
            g.lathe(body, [(0, 0), (0.04, 0), (0.05, 0.05), (0.04, 0.11), (0, 0.11)], 8,
                    g.translate(sx * 0.52, 0, sz * 0.24))
    return m, {"body": kit.dark_wood((0.32, 0.2, 0.13))}


def _wardrobe_door(knob_side):
    m = g.Mesh()
    door, knob = m.part("door"), m.part("brass")
    g.box(door, (0.56, 1.8, 0.025), (0, 0.02, 0))
    for cy, hgt in ((0.4, 0.8), (-0.43, 0.6)):
        g.rounded_box(door, (0.4, hgt, 0.02), 0.008, (0, cy, 0.01))
    g.ellipsoid(knob, (0.022, 0.022, 0.02), (knob_side * 0.25, 0, 0.025), 8, 6)
    return m, {"door": kit.dark_wood((0.42, 0.27, 0.17)), "brass": kit.brass()}


@model("wardrobe_door_l", "the wardrobe's left door 0.56 by 1.8 about its centre, facing +z, the knob at +x")
def wardrobe_door_l():
    return _wardrobe_door(1)


@model("wardrobe_door_r", "the wardrobe's right door 0.56 by 1.8 about its centre, facing +z, the knob at -x")
def wardrobe_door_r():
    return _wardrobe_door(-1)


def _books(part, x0, x1, y, depth, seed):
    x = x0
    k = 0
    while x < x1 - 0.03:
        r = ((seed * 7919 + k * 104729) % 1000) / 1000.0
        w = 0.025 + 0.03 * r
        if x + w > x1:
            break
        h = 0.22 + 0.12 * (((seed * 31 + k * 17) % 100) / 100.0)
        d = depth - 0.04 * r
        tilt = 8 if (seed + k) % 11 == 5 else 0
        spine = ((seed * 5 + k * 3) % 16) / 16.0
        xf = g.chain(g.translate(x + w / 2, y, 0), g.rot_z(-tilt))
        verts_part = g.Part()
        g.box(verts_part, (w, h, d), (0, h / 2, 0))
        # the spine face takes one book's strip of the spines image
        uvs = verts_part.uv
        for i in range(0, len(uvs), 2):
            uvs[i] = spine + min(max(uvs[i] - 0.5 + w / 2, 0), w) / w / 16.0 * 0.98
        part.add([((verts_part.pos[i * 3], verts_part.pos[i * 3 + 1], verts_part.pos[i * 3 + 2]),
                   (verts_part.nrm[i * 3], verts_part.nrm[i * 3 + 1], verts_part.nrm[i * 3 + 2]),
                   (verts_part.uv[i * 2], verts_part.uv[i * 2 + 1])) for i in range(verts_part.count())],
                 [tuple(verts_part.idx[i:i + 3]) for i in range(0, len(verts_part.idx), 3)], xf)
        x += w + (0.01 if tilt else 0.002)
        k += 1


@model("bookshelf", "a bookshelf 1 wide, 1.9 high and 0.35 deep, open to +z, with rows of books")
def bookshelf():
    m = g.Mesh()
    wood, books = m.part("wood"), m.part("books")
    g.box(wood, (1.0, 1.9, 0.02), (0, 0.95, -0.165))
    for sx in (-1, 1):
        g.box(wood, (0.03, 1.9, 0.35), (sx * 0.485, 0.95, 0))
    for i, y in enumerate((0.05, 0.5, 0.95, 1.4, 1.88)):
        g.box(wood, (0.94, 0.03, 0.34), (0, y, 0))
    g.rounded_box(wood, (1.04, 0.06, 0.37), 0.015, (0, 1.9, 0.005))
    for i, y in enumerate((0.065, 0.515, 0.965, 1.415)):
        _books(books, -0.46, 0.46 - 0.12 * (i % 2), y, 0.26, i + 1)
    return m, {"wood": kit.dark_wood((0.36, 0.23, 0.14)), "books": kit.mat((1, 1, 1), 0.85, tex="spines")}


@model("drawers", "a chest of three drawers 0.9 wide, 0.9 high and 0.6 deep about its centre, brass pulls toward "
       "+z; the material \"stone\" makes it a stone stand")
def drawers():
    m = g.Mesh()
    body, front, brass = m.part("body"), m.part("fronts"), m.part("brass")
    down = g.translate(0, -0.45, 0)
    g.box(body, (0.86, 0.84, 0.58), (0, 0.45, -0.01), down)
    g.rounded_box(body, (0.9, 0.04, 0.6), 0.012, (0, 0.88, 0), down)
    g.box(body, (0.88, 0.06, 0.58), (0, 0.03, 0), down)
    for i in range(3):
        y = 0.19 + i * 0.25
        g.rounded_box(front, (0.8, 0.22, 0.03), 0.008, (0, y, 0.285), down)
        for sx in (-1, 1):
            g.tube(brass, [(sx * 0.2 - 0.05, y, 0.3), (sx * 0.2 - 0.04, y, 0.32), (sx * 0.2 + 0.04, y, 0.32),
                           (sx * 0.2 + 0.05, y, 0.3)], 0.007, 6, down)
    return m, {"body": kit.dark_wood((0.34, 0.21, 0.13)), "fronts": kit.dark_wood((0.44, 0.29, 0.18)),
               "brass": kit.brass(), "stone": kit.stone((0.55, 0.52, 0.48))}


@model("chest_body", "the body of a strongbox, 1.0 by 0.56 by 0.64, iron-banded, with a lock plate at +z")
def chest_body():
    m = g.Mesh()
    wood, iron, brass = m.part("boards"), m.part("iron"), m.part("brass")
    g.box(wood, (0.98, 0.54, 0.62), (0, 0.28, 0), uv_scale=1.6)
    for x in (-0.38, 0.38):
        g.box(iron, (0.06, 0.56, 0.64), (x, 0.28, 0))
    for sx in (-1, 1):
        for sz in (-1, 1):
            g.box(iron, (0.08, 0.08, 0.08), (sx * 0.47, 0.04, sz * 0.29))
    g.rounded_box(brass, (0.12, 0.14, 0.02), 0.01, (0, 0.46, 0.32))
    g.box(iron, (0.02, 0.05, 0.01), (0, 0.46, 0.335))
    # "plate" is for a chest all of iron: a model's material may pick it for every part
    return m, {"boards": kit.boards((0.5, 0.32, 0.18)), "iron": kit.iron((0.2, 0.19, 0.19)), "brass": kit.brass(),
               "plate": kit.iron((0.3, 0.3, 0.32))}


@model("chest_lid", "a strongbox's domed lid, its hinge line at the origin, reaching 0.66 toward +z")
def chest_lid():
    m = g.Mesh()
    wood, iron = m.part("boards"), m.part("iron")

    def dome(u, v, r_add=0.0, w=1.02):
        a = math.pi * v
        return ((u - 0.5) * w, 0.04 + (0.1 + r_add) * math.sin(a), 0.33 - (0.33 + r_add) * math.cos(a))

    g.surface(wood, dome, 1, 10, uv=lambda u, v: (u * 1.0, v * 0.9))
    for sx in (-1, 1):
        # end caps of the dome
        verts = [((sx * 0.51, 0.04, 0.33), (sx, 0, 0), (0.5, 0.5))]
        for i in range(11):
            p = dome(0.5 + sx * 0.5, i / 10)
            verts.append((p, (sx, 0, 0), (p[2], p[1])))
        tris = [(0, i + 1, i + 2) if sx > 0 else (0, i + 2, i + 1) for i in range(10)]
        wood.add(verts, tris)
    g.box(wood, (1.02, 0.04, 0.66), (0, 0.02, 0.33))
    for x in (-0.38, 0.38):

        def band(u, v, x=x):
            p = dome(0.5, v, 0.008)
            return (x + (u - 0.5) * 0.06, p[1], p[2])

        g.surface(iron, band, 1, 10)
    g.box(iron, (0.06, 0.08, 0.015), (0, 0.0, 0.665))
    return m, {"boards": kit.boards((0.46, 0.29, 0.16)), "iron": kit.iron((0.2, 0.19, 0.19)),
               "plate": kit.iron((0.3, 0.3, 0.32))}


@model("rug", "a worn rug 2 by 3, lying on the floor with a few soft rucks")
def rug():
    m = g.Mesh()
    p = m.part("rug")

    def f(u, v):
        x, z = (u - 0.5) * 2.0, (v - 0.5) * 3.0
        ruck = 0.02 * max(0.0, math.sin(v * math.pi * 3 + u)) ** 6
        return (x, 0.006 + ruck, z)

    g.surface(p, f, 8, 12, outward=lambda q, n: n if n[1] >= 0 else g.v_scale(n, -1))
    return m, {"rug": kit.mat((1, 1, 1), 0.98, tex="rug")}


@model("stairs", "six wooden steps of 0.2 up to 1.2, 1 wide, climbing toward -z, with nosings and stringers")
def stairs():
    m = g.Mesh()
    tread, string = m.part("treads"), m.part("stringers")
    for i in range(6):
        top = 0.2 * (i + 1)
        z = -0.15 - 0.3 * i
        g.box(string, (0.96, top - 0.03, 0.3), (0, (top - 0.03) / 2, z))
        g.rounded_box(tread, (1.0, 0.035, 0.33), 0.01, (0, top - 0.0175, z + 0.015))
    for sx in (-1, 1):
        g.extrude(string, [(0.0, 0.25), (-1.5, 1.25), (-1.8, 1.25), (-1.8, 0.0), (0.0, 0.0)], 0.04,
                  g.chain(g.translate(0.5 if sx > 0 else -0.46, 0, 0), g.rot_y(-90)))
    return m, {"treads": kit.dark_wood((0.5, 0.36, 0.22)), "stringers": kit.dark_wood((0.34, 0.23, 0.15))}


@model("picture_frame", "a gilt frame 0.8 by 0.6, its back on the wall at z = 0, open in the middle for a canvas")
def picture_frame():
    m = g.Mesh()
    gilt = m.part("gilt")
    w, h, b = 0.8, 0.6, 0.07
    # four mitred mouldings, each a trapezoid extruded toward +z
    for rot, length in ((0, w), (90, h), (180, w), (270, h)):
        other = h if length == w else w
        outline = [(-length / 2, -other / 2), (length / 2, -other / 2), (length / 2 - b, -other / 2 + b),
                   (-length / 2 + b, -other / 2 + b)]
        g.extrude(gilt, outline, 0.04, g.rot_z(rot))
        g.extrude(gilt, [(-length / 2 + 0.02, -other / 2 + 0.02), (length / 2 - 0.02, -other / 2 + 0.02),
                         (length / 2 - b + 0.01, -other / 2 + b - 0.01), (-length / 2 + b - 0.01, -other / 2 + b - 0.01)],
                  0.055, g.rot_z(rot))
    return m, {"gilt": kit.mat((0.7, 0.55, 0.25), 0.4, 0.8, tex="metal")}


@model("portrait", "an old portrait 0.64 by 0.44 in the xy plane facing +z, to lie on a frame's canvas")
def portrait():
    m = g.Mesh()
    g.quad(m.part("canvas"), 0.64, 0.44)
    return m, {"canvas": kit.mat((1, 1, 1), 0.9, tex="painting")}


@model("window", "a barred sash window 1.1 by 1.4 facing +z, its panes lit pale from outside")
def window():
    m = g.Mesh()
    wood, glass, bars = m.part("frame"), m.part("glass"), m.part("bars")
    g.box(wood, (1.1, 0.1, 0.1), (0, 0.65, 0.05))
    g.box(wood, (1.1, 0.12, 0.14), (0, -0.64, 0.07))
    for sx in (-1, 1):
        g.box(wood, (0.1, 1.2, 0.1), (sx * 0.5, 0, 0.05))
    g.box(wood, (0.9, 0.04, 0.05), (0, 0.0, 0.05))
    g.box(wood, (0.03, 1.2, 0.04), (0, 0, 0.05))
    for cx in (-0.23, 0.23):
        for cy in (0.3, -0.3):
            g.quad(glass, 0.42, 0.58, (cx, cy, 0.035))
    for i in range(5):
        x = -0.36 + i * 0.18
        g.cylinder(bars, 0.012, 1.2, 6, g.translate(x, -0.6, 0.11))
    g.box(bars, (0.9, 0.03, 0.015), (0, 0.35, 0.11))
    g.box(bars, (0.9, 0.03, 0.015), (0, -0.35, 0.11))
    return m, {"frame": kit.dark_wood((0.3, 0.25, 0.2)),
               "glass": kit.mat((0.35, 0.42, 0.55), 0.1, emissive=(0.12, 0.16, 0.26)),
               "bars": kit.iron((0.15, 0.15, 0.15))}


@model("door", "a panelled door leaf 1.2 by 2.2 by 0.08 about its centre, hinges at -x, a knob at +x")
def door():
    m = g.Mesh()
    wood, panel, brass, iron = m.part("wood"), m.part("panels"), m.part("brass"), m.part("iron")
    g.box(wood, (1.18, 2.18, 0.07), (0, 0, 0), uv_scale=1.6)
    for sz in (-1, 1):
        for cy, hgt in ((0.5, 0.9), (-0.55, 0.8)):
            for cx in (-0.27, 0.27):
                g.rounded_box(panel, (0.42, hgt, 0.03), 0.012, (cx, cy, sz * 0.035))
        # a knob on a round rose
        g.lathe(brass, [(0, 0), (0.035, 0), (0.035, 0.01), (0.012, 0.02), (0.012, 0.045), (0.03, 0.055),
                        (0.032, 0.075), (0.02, 0.085), (0, 0.087)], 12,
                g.chain(g.translate(0.45, 0, sz * 0.035), g.rot_x(90 * sz)))
        g.rounded_box(brass, (0.05, 0.12, 0.008), 0.004, (0.45, -0.11, sz * 0.038))
    for y in (0.8, -0.8):
        g.cylinder(iron, 0.015, 0.16, 8, g.translate(-0.59, y - 0.08, 0))
        for sz in (-1, 1):
            g.box(iron, (0.28, 0.05, 0.006), (-0.45, y, sz * 0.037))
    # "plate" is for an iron door: a model's material may pick it for every part
    return m, {"wood": kit.boards((0.5, 0.34, 0.2)), "panels": kit.dark_wood((0.44, 0.29, 0.17)),
               "brass": kit.brass(), "iron": kit.iron((0.18, 0.17, 0.17)), "plate": kit.iron((0.3, 0.3, 0.32))}


@model("door_frame", "a doorway's casing: posts at x = +-0.66 and a lintel up to 2.32, 0.3 deep, floor at y = 0")
def door_frame():
    m = g.Mesh()
    w = m.part("wood")
    for sx in (-1, 1):
        g.box(w, (0.12, 2.2, 0.3), (sx * 0.66, 1.1, 0))
        g.box(w, (0.16, 0.14, 0.32), (sx * 0.66, 0.07, 0))
    g.box(w, (1.44, 0.12, 0.3), (0, 2.26, 0))
    g.rounded_box(w, (1.56, 0.06, 0.34), 0.015, (0, 2.35, 0))
    return m, {"wood": kit.dark_wood((0.3, 0.2, 0.13))}


@model("shutter", "a loose louvred shutter 0.5 by 0.9, about its centre, facing +z")
def shutter():
    m = g.Mesh()
    w, iron = m.part("wood"), m.part("iron")
    for sx in (-1, 1):
        g.box(w, (0.06, 0.9, 0.04), (sx * 0.22, 0, 0))
    for sy in (-1, 1):
        g.box(w, (0.38, 0.07, 0.04), (0, sy * 0.415, 0))
    for i in range(11):
        y = -0.33 + i * 0.066
        g.box(w, (0.38, 0.06, 0.008), (0, y, 0), g.chain(g.translate(0, y, 0), g.rot_x(-35), g.translate(0, -y, 0)))
    for y in (0.3, -0.3):
        g.box(iron, (0.18, 0.03, 0.006), (-0.18, y, 0.023))
    return m, {"wood": kit.dark_wood((0.36, 0.28, 0.2)), "iron": kit.iron((0.2, 0.18, 0.17))}
