"""The hands, the ghosts, the dogs and the statue. Figures face +z, y up; each notes where its origin is."""

import math

import geom as g
import kit
from kit import model

# The five hand skins: the same hand, one material each, named as the chooser orders them.
HAND_SKINS = [
    ("skin1", kit.mat((0.86, 0.66, 0.52), 0.6, tex="skin")),
    ("skin2", kit.mat((0.55, 0.38, 0.26), 0.6, tex="skin")),
    ("skin3", kit.mat((0.3, 0.3, 0.32), 0.45, tex="skin")),  # a black leather glove
    ("skin4", kit.mat((0.62, 0.15, 0.12), 0.5, tex="skin")),  # a red glove
    ("skin5", kit.mat((0.7, 0.78, 0.72), 0.7, tex="skin", emissive=(0.05, 0.08, 0.06))),
]


def _finger(part, base, length, radius, curl, splay=0.0):
    """A finger of three joints from base toward +z, curling down by curl degrees per joint."""
    pts = [base]
    d = (math.sin(math.radians(splay)), 0.0, math.cos(math.radians(splay)))
    lens = (length * 0.45, length * 0.32, length * 0.23)
    ang = 0.0
    p = base
    for seg in lens:
        ang += curl
        a = math.radians(ang)
        step = (d[0] * math.cos(a) * seg, -math.sin(a) * seg, d[2] * math.cos(a) * seg)
        p = g.v_add(p, step)
        pts.append(p)
    g.tube(part, pts, lambda t: radius * (1.0 - 0.22 * t), 8, caps=False)
    g.ellipsoid(part, (radius * 0.78,) * 3, pts[-1], 8, 5)
    g.ellipsoid(part, (radius * 1.08, radius * 0.95, radius * 1.08), base, 8, 5)


@model("hand", "the player's right hand, palm down, fingers toward +z, the wrist at z = -0.05; its skins are "
       "the materials skin1 to skin5 (the mesh uses skin1, a model's material picks another)")
def hand():
    m = g.Mesh(4)
    skin = m.part("skin1")
    # the back of the hand: a flattened blob, wider at the knuckles
    g.ellipsoid(skin, (0.047, 0.02, 0.056), (0, 0, 0.0), 14, 9,
                deform=lambda p, u, v: (p[0] * (1 + 0.12 * p[2] / 0.056), p[1], p[2]))
    fingers = [(-0.03, 0.072, 0.0085, 6), (-0.01, 0.082, 0.0092, 2), (0.011, 0.078, 0.009, -2),
               (0.031, 0.062, 0.008, -7)]
    for x, ln, r, splay in fingers:
        _finger(skin, (x, 0.002, 0.047), ln, r, 14, splay)
    # the thumb leaves the palm low on the inner side and points forward and in
    thumb = [(-0.036, -0.008, -0.012), (-0.052, -0.012, 0.012), (-0.056, -0.015, 0.036), (-0.05, -0.018, 0.056)]
    g.tube(skin, thumb, lambda t: 0.012 * (1 - 0.3 * t), 8, caps=False)
    g.ellipsoid(skin, (0.0085,) * 3, thumb[-1], 8, 5)
    g.ellipsoid(skin, (0.036, 0.019, 0.04), (0, -0.002, -0.05), 12, 7)  # the wrist
    return m, dict(HAND_SKINS)


@model("sleeve", "the cuff of a dark coat sleeve round the hand's wrist, from z = -0.2 to -0.075")
def sleeve():
    m = g.Mesh(4)
    g.lathe(m.part("sleeve"), [(0.0, -0.2), (0.055, -0.2), (0.058, -0.1), (0.066, -0.085), (0.06, -0.075),
                               (0.0, -0.075)], 14, g.chain(g.rot_x(90), g.scale(1, 1, 0.8)))
    return m, {"sleeve": kit.mat((0.14, 0.14, 0.16), 0.9, tex="cloth")}


def _robe(part, height, r_top, r_bottom, hem_waves, hem_depth, sway=0.0, segs=18, rings=12, seed=1, y0=0.0):
    """A hanging cloth shell from shoulders down to a ragged hem, open at the bottom."""

    def f(u, v):
        a = u * 2 * math.pi
        t = 1 - v  # v = 0 at the hem
        r = r_top + (r_bottom - r_top) * (t ** 0.7)
        hem = hem_depth * (0.5 + 0.5 * math.sin(a * hem_waves + seed)) * (1 - min(v * 4, 1))
        folds = 0.015 * math.sin(a * 7 + v * 3) * (1 - v)
        y = y0 + v * height + hem
        return ((r + folds) * math.cos(a) + sway * (1 - v) ** 2, y, -(r + folds) * math.sin(a) * 0.85)

    g.surface(part, f, segs, rings, wrap_u=True)


@model("ghost_sheet", "a sheet ghost 1.8 tall about its centre: a draped cloth over a head, arms lifted, ragged hem")
def ghost_sheet():
    m = g.Mesh()
    cloth = m.part("sheet")

    def f(u, v):
        a = u * 2 * math.pi
        y = -0.9 + v * 1.8
        # head dome above the shoulders, widening to the hem
        if v > 0.78:
            t = (v - 0.78) / 0.22
            r = 0.17 * math.sqrt(max(0.0, 1 - t * t)) + 0.02 * (1 - t)
        elif v > 0.68:
            t = (v - 0.68) / 0.1
            r = 0.3 - 0.11 * t
        else:
            r = 0.3 + 0.06 * (1 - v / 0.68)
        arm = 0.12 * math.exp(-((v - 0.6) / 0.08) ** 2) * (math.cos(a) ** 8)
        hem = 0.08 * (0.5 + 0.5 * math.sin(a * 6)) if v < 0.06 else 0.0
        fold = 0.012 * math.sin(a * 9) * (1 - v)
        return ((r + arm + fold) * math.cos(a), y + hem * (1 - v / 0.06), -(r + fold) * math.sin(a) * 0.9)

    g.surface(cloth, f, 24, 22, wrap_u=True)
    return m, {"sheet": kit.mat((0.86, 0.88, 0.94), 1.0, tex="ghost", emissive=(0.22, 0.24, 0.3), double=True)}


@model("ghost_eyes", "a sheet ghost's face: two hollow eyes and a gaping mouth glowing a little red, facing +z; "
       "its origin 0.12 in front of the sheet and 0.1 under the eyes, where the ghosts' face objects stand")
def ghost_eyes():
    m = g.Mesh()
    p = m.part("holes")
    for x in (-0.07, 0.07):
        g.ellipsoid(p, (0.045, 0.06, 0.015), (x, 0.13, -0.11), 10, 6)
    g.ellipsoid(p, (0.05, 0.075, 0.015), (0, 0.0, -0.1), 10, 6)
    return m, {"holes": kit.mat((0.02, 0.01, 0.01), 1.0, emissive=(0.35, 0.0, 0.0))}


@model("ghost_tall", "a tall thin ghost 1.7 about its centre: a narrow robe, long hanging arms, a small bowed head, "
       "red slit eyes toward +z")
def ghost_tall():
    m = g.Mesh()
    robe, flesh, eyes = m.part("robe"), m.part("flesh"), m.part("eyes")
    _robe(robe, 1.35, 0.13, 0.22, 5, 0.1, y0=-0.85, seed=2)
    g.ellipsoid(robe, (0.2, 0.06, 0.12), (0, 0.48, 0), 12, 6)  # shoulders
    g.ellipsoid(flesh, (0.075, 0.1, 0.085), (0, 0.66, 0.03), 12, 8)
    g.tube(flesh, [(0, 0.5, 0), (0, 0.58, 0.02)], 0.03, 8)
    for sx in (-1, 1):
        arm = [(sx * 0.19, 0.47, 0), (sx * 0.23, 0.2, 0.02), (sx * 0.24, -0.1, 0.05), (sx * 0.23, -0.32, 0.06)]
        g.tube(robe, arm[:2], lambda t: 0.045 - 0.01 * t, 8)
        g.tube(flesh, arm[1:], lambda t: 0.028 - 0.012 * t, 8)
        for k in range(3):
            tip = g.v_add(arm[-1], (sx * 0.01 * (k - 1), -0.12, 0.015 * (k - 1)))
            g.tube(flesh, [arm[-1], tip], lambda t: 0.008 - 0.004 * t, 5)
    for x in (-0.028, 0.028):
        g.box(eyes, (0.035, 0.01, 0.01), (x, 0.67, 0.112))
    return m, {"robe": kit.mat((0.62, 0.64, 0.7), 1.0, tex="ghost", emissive=(0.16, 0.17, 0.22), double=True),
               "flesh": kit.mat((0.8, 0.82, 0.86), 0.9, tex="skin", emissive=(0.2, 0.21, 0.25)),
               "eyes": kit.glow((0.1, 0, 0), (0.9, 0.05, 0.02))}


@model("ghost_child", "a ghost child 1.2 tall standing on y = -0.85: a nightgown, bare arms, long dark hair, "
       "dark eyes toward +z")
def ghost_child():
    m = g.Mesh()
    gown, flesh, hair, eyes = m.part("gown"), m.part("flesh"), m.part("hair"), m.part("eyes")
    _robe(gown, 0.72, 0.12, 0.22, 7, 0.04, y0=-0.62, seed=3)
    g.ellipsoid(gown, (0.15, 0.05, 0.09), (0, 0.1, 0), 10, 6)
    for sx in (-1, 1):
        g.tube(flesh, [(sx * 0.08, -0.85, 0), (sx * 0.08, -0.6, 0)], 0.03, 8)
        g.tube(flesh, [(sx * 0.15, 0.08, 0), (sx * 0.18, -0.1, 0.03), (sx * 0.17, -0.28, 0.06)],
               lambda t: 0.028 - 0.008 * t, 8)
    g.ellipsoid(flesh, (0.1, 0.12, 0.105), (0, 0.24, 0.01), 14, 10)
    g.tube(flesh, [(0, 0.1, 0), (0, 0.15, 0)], 0.035, 8)

    # hair falls from the crown over the back and both sides of the face
    def hair_f(u, v):
        a = math.pi * 0.3 + u * math.pi * 1.4  # leave the face open toward +z
        y = 0.33 - v * 0.36
        r = 0.112 + 0.035 * v + 0.006 * math.sin(a * 13)
        return (r * math.sin(a), y, -r * math.cos(a) * 1.05 + 0.0)

    g.surface(hair, hair_f, 16, 6)
    g.ellipsoid(hair, (0.112, 0.07, 0.112), (0, 0.3, 0.0), 12, 6)
    for x in (-0.035, 0.035):
        g.ellipsoid(eyes, (0.018, 0.022, 0.01), (x, 0.25, 0.1), 8, 5)
    return m, {"gown": kit.mat((0.82, 0.82, 0.78), 1.0, tex="ghost", emissive=(0.2, 0.2, 0.22), double=True),
               "flesh": kit.mat((0.78, 0.8, 0.82), 0.9, tex="skin", emissive=(0.18, 0.19, 0.22)),
               "hair": kit.mat((0.06, 0.05, 0.05), 0.8, tex="fur", double=True),
               "eyes": kit.glow((0.0, 0.0, 0.0), (0.05, 0.0, 0.0))}


@model("ghost_crawler", "a crawling ghost 1.6 long about its centre, on hands and knees toward +z, "
       "its head low and its jaw hanging open")
def ghost_crawler():
    m = g.Mesh()
    skin, rag, mouth = m.part("flesh"), m.part("rags"), m.part("mouth")
    spine = [(0, -0.2, -0.6), (0, -0.05, -0.3), (0, 0.02, 0.0), (0, 0.0, 0.3), (0, -0.1, 0.5)]
    g.tube(skin, spine, lambda t: 0.13 - 0.05 * abs(t - 0.4), 12)
    g.ellipsoid(skin, (0.1, 0.11, 0.13), (0, -0.14, 0.64), 12, 8)
    g.ellipsoid(mouth, (0.05, 0.07, 0.02), (0, -0.2, 0.76), 8, 6)
    for x in (-0.04, 0.04):
        g.ellipsoid(mouth, (0.02, 0.02, 0.01), (x, -0.09, 0.76), 6, 4)
    for sx in (-1, 1):
        # arms reach forward and down, elbows out like a spider's
        arm = [(sx * 0.12, -0.05, 0.35), (sx * 0.32, 0.05, 0.5), (sx * 0.3, -0.5, 0.72), (sx * 0.3, -0.8, 0.8)]
        g.tube(skin, arm, lambda t: 0.045 - 0.02 * t, 8)
        leg = [(sx * 0.1, -0.2, -0.55), (sx * 0.24, -0.55, -0.35), (sx * 0.2, -0.8, -0.7), (sx * 0.18, -0.8, -0.8)]
        g.tube(skin, leg, lambda t: 0.06 - 0.03 * t, 8)
        for k in range(4):
            tip = g.v_add(arm[-1], (sx * 0.02 * (k - 1.5), -0.01, 0.06))
            g.tube(skin, [arm[-1], tip], 0.009, 5)

    def rags(u, v):
        a = u * 2 * math.pi
        z = -0.45 + v * 0.75
        r = 0.15 + 0.02 * math.sin(a * 5 + v * 4)
        hang = 0.1 * max(0.0, -math.sin(a)) * (0.5 + 0.5 * math.sin(u * 30))
        return (r * math.cos(a), 0.0 - 0.05 * math.sin(v * 3) + r * math.sin(a) - hang, z)

    g.surface(rag, rags, 14, 8, wrap_u=True)
    return m, {"flesh": kit.mat((0.74, 0.76, 0.82), 0.9, tex="skin", emissive=(0.22, 0.22, 0.28)),
               "rags": kit.mat((0.5, 0.5, 0.52), 1.0, tex="ghost", emissive=(0.1, 0.1, 0.13), double=True),
               "mouth": kit.glow((0.0, 0.0, 0.0), (0.12, 0.0, 0.0))}


@model("ghost_veiled", "a veiled woman 1.8 tall standing on y = -0.9: a long gown, hands folded, a veil over the head "
       "to the waist")
def ghost_veiled():
    m = g.Mesh()
    gown, veil, flesh = m.part("gown"), m.part("veil"), m.part("flesh")
    _robe(gown, 1.25, 0.12, 0.3, 9, 0.03, y0=-0.9, seed=4, segs=20)
    g.ellipsoid(gown, (0.17, 0.07, 0.1), (0, 0.36, 0), 12, 6)
    g.ellipsoid(flesh, (0.085, 0.11, 0.095), (0, 0.56, 0.01), 12, 8)
    for sx in (-1, 1):
        g.tube(gown, [(sx * 0.17, 0.34, 0), (sx * 0.2, 0.1, 0.04), (sx * 0.06, -0.02, 0.14)],
               lambda t: 0.045 - 0.01 * t, 8)
    g.ellipsoid(flesh, (0.05, 0.035, 0.04), (0, -0.02, 0.16), 8, 6)

    def veil_f(u, v):
        a = u * 2 * math.pi
        y = 0.7 - v * 0.75
        # close over the head, out over the shoulders, then straight down to the waist
        if v < 0.3:
            r = 0.03 + 0.08 * math.sin(v / 0.3 * math.pi / 2)
        elif v < 0.5:
            r = 0.11 + 0.1 * (v - 0.3) / 0.2
        else:
            r = 0.21 + 0.03 * (v - 0.5) / 0.5
        r += 0.008 * math.sin(a * 11 + v * 5) * v
        return (r * math.cos(a), y - 0.04 * v * (0.5 + 0.5 * math.sin(a * 4)), -r * math.sin(a) * 0.8 + 0.02)

    g.surface(veil, veil_f, 20, 10, wrap_u=True)
    return m, {"gown": kit.mat((0.16, 0.15, 0.17), 0.95, tex="cloth", emissive=(0.04, 0.04, 0.05), double=True),
               "veil": kit.mat((0.78, 0.8, 0.86), 1.0, tex="ghost", emissive=(0.22, 0.23, 0.28), alpha=1.0,
                               double=True),
               "flesh": kit.mat((0.7, 0.72, 0.75), 0.9, tex="skin", emissive=(0.12, 0.12, 0.14))}


@model("scream_face", "a screaming face 0.5 wide and 0.6 high about its centre, hollow eyes and a stretched mouth "
       "toward +z")
def scream_face():
    m = g.Mesh(4)
    face, hole = m.part("face"), m.part("holes")

    def deform(p, u, v):
        x, y, z = p
        # a long jaw, sunken cheeks, and the back flattened away
        if y < 0:
            y *= 1.25
        z *= 0.6 if z < 0 else 1.0
        z -= 0.04 * math.exp(-((abs(x) - 0.15) ** 2 + (y + 0.02) ** 2) / 0.004)
        return (x, y, z)

    g.ellipsoid(face, (0.22, 0.25, 0.14), (0, 0, 0), 18, 14, deform=deform)
    for x in (-0.08, 0.08):
        g.ellipsoid(hole, (0.05, 0.065, 0.02), (x, 0.06, 0.12), 10, 6)
    g.ellipsoid(hole, (0.07, 0.14, 0.02), (0, -0.15, 0.11), 12, 8)
    return m, {"face": kit.mat((0.9, 0.9, 0.88), 0.9, tex="skin", emissive=(0.42, 0.38, 0.38)),
               "holes": kit.mat((0.0, 0.0, 0.0), 1.0, emissive=(0.05, 0.0, 0.0))}


# where the dog prefabs put the four eyes the player feeds it (x, y; z = 0.785)
DOG_EYES = [(-0.09, 0.95), (0.09, 0.95), (-0.045, 1.0), (0.045, 1.0)]


def _quadruped(mesh, coat, dark, ears_up, lean=1.0):
    """A dog standing on y = 0, 1.4 long toward +z and 0.9 to the top of the head (the guard dog's box)."""
    body = mesh.part(coat)
    nose = mesh.part(dark)
    g.tube(body, [(0, 0.55, -0.55), (0, 0.58, -0.2), (0, 0.6, 0.15), (0, 0.63, 0.4)],
           lambda t: (0.17 + 0.05 * math.sin(t * math.pi)) * lean, 14)
    g.ellipsoid(body, (0.19 * lean, 0.2, 0.2), (0, 0.6, 0.38), 12, 8)  # chest
    g.ellipsoid(body, (0.17 * lean, 0.18, 0.18), (0, 0.55, -0.52), 12, 8)  # haunch
    g.tube(body, [(0, 0.66, 0.45), (0, 0.8, 0.58), (0, 0.88, 0.64)], lambda t: 0.1 - 0.02 * t, 10)
    g.ellipsoid(body, (0.14, 0.13, 0.15), (0, 0.92, 0.66), 12, 8)  # skull
    g.tube(body, [(0, 0.88, 0.72), (0, 0.86, 0.86)], lambda t: 0.075 - 0.02 * t, 10)  # muzzle
    g.ellipsoid(nose, (0.035, 0.03, 0.03), (0, 0.87, 0.88), 8, 5)
    for sx in (-1, 1):
        if ears_up:
            g.tube(body, [(sx * 0.08, 1.0, 0.63), (sx * 0.11, 1.12, 0.6)], lambda t: 0.035 * (1 - t * 0.8), 6)
        else:
            g.tube(body, [(sx * 0.11, 0.98, 0.64), (sx * 0.15, 0.9, 0.62), (sx * 0.15, 0.82, 0.63)],
                   lambda t: 0.04 - 0.015 * t, 6)
        for z, up in ((0.42, 0.5), (-0.48, 0.48)):
            knee = -0.04 if z > 0 else -0.12
            g.tube(body, [(sx * 0.13, up, z), (sx * 0.15, 0.26, z + knee), (sx * 0.14, 0.05, z - knee * 0.3)],
                   lambda t: 0.065 - 0.03 * t, 8)
            g.ellipsoid(body, (0.045, 0.03, 0.07), (sx * 0.14, 0.03, z + 0.03), 8, 5)
    g.tube(body, [(0, 0.6, -0.68), (0, 0.55, -0.82), (0, 0.4, -0.9)], lambda t: 0.04 - 0.025 * t, 6)
    for x, y in DOG_EYES:
        # the sockets the eyes are fed into: dark pits behind the glowing eye objects
        g.ellipsoid(nose, (0.032, 0.032, 0.015), (x, y, 0.775), 6, 4)


@model("dog", "the guard dog: a lean four-legged hound 1.4 long, head toward +z, standing on y = 0")
def dog():
    m = g.Mesh()
    _quadruped(m, "coat", "nose", ears_up=False)
    return m, {"coat": kit.mat((0.36, 0.28, 0.21), 0.9, tex="fur", normal="fur_n"),
               "nose": kit.mat((0.05, 0.04, 0.04), 0.4)}


@model("hound", "the stone hound: a carved four-legged beast 1.4 long on a plinth, head toward +z, ears pricked")
def hound():
    m = g.Mesh()
    _quadruped(m, "stone", "dark", ears_up=True, lean=1.1)
    return m, {"stone": kit.stone((0.55, 0.54, 0.5)), "dark": kit.stone((0.2, 0.2, 0.2))}


@model("statue", "a stone saint 1.75 tall about the middle of its body (feet at y = -0.75), robed, hands "
       "joined, head bowed, facing +z; it stands on the levels' plinths")
def statue():
    m = g.Mesh()
    s = m.part("stone")
    # drawn standing on y = 0.08, then brought to the levels' figure objects: feet at -0.75, 1.75 tall
    xf = g.chain(g.translate(0, -0.75, 0), g.scale(1.75 / 1.64), g.translate(0, -0.08, 0))
    _robe(s, 1.2, 0.15, 0.25, 6, 0.015, y0=0.08, seed=5, segs=20)
    g.disc(s, 0.25, 0.09, 20, False)
    for i in range(0, len(s.pos), 3):
        q = g.apply_point(xf, tuple(s.pos[i:i + 3]))
        s.pos[i:i + 3] = [round(q[0], 3), round(q[1], 3), round(q[2], 3)]
    g.ellipsoid(s, (0.2, 0.08, 0.13), (0, 1.3, 0), 12, 6, xf)
    g.tube(s, [(0, 1.3, 0), (0, 1.45, 0.02)], 0.05, 8, xf)
    g.ellipsoid(s, (0.1, 0.13, 0.11), (0, 1.55, 0.05), 12, 8, xf)
    g.ellipsoid(s, (0.12, 0.1, 0.13), (0, 1.62, 0.0), 12, 8, xf)  # the hood
    for sx in (-1, 1):
        g.tube(s, [(sx * 0.19, 1.28, 0), (sx * 0.2, 1.05, 0.06), (sx * 0.04, 0.98, 0.18)],
               lambda t: 0.06 - 0.015 * t, 8, xf)
    g.ellipsoid(s, (0.05, 0.08, 0.04), (0, 1.03, 0.2), 8, 6, xf)
    stone = kit.stone((0.6, 0.58, 0.54))
    stone["doubleSided"] = True  # the robe's shell is open under the shoulders
    return m, {"stone": stone}
