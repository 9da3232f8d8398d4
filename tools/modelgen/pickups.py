"""The things the player takes: the key, the book, the eye, the axe and the hammer. Each lies about its
centre with its length along x, ready for a table or the hand."""

import math

import geom as g
import kit
from kit import model


@model("key", "an old iron-and-brass key 0.22 long along x: a looped bow at -x, the bit at +x")
def key():
    m = g.Mesh(4)
    p = m.part("brass")
    ring = [(-0.075 + 0.035 * math.cos(a), 0.0, 0.028 * math.sin(a))
            for a in [2 * math.pi * i / 16 for i in range(17)]]
    g.tube(p, ring, 0.007, 6, caps=False)
    g.cylinder(p, 0.006, 0.15, 8, g.chain(g.translate(-0.04, 0, 0), g.rot_z(-90)))
    g.ellipsoid(p, (0.012, 0.01, 0.01), (-0.038, 0, 0), 8, 5)
    g.box(p, (0.035, 0.006, 0.032), (0.09, 0, 0.018))
    g.box(p, (0.008, 0.006, 0.012), (0.08, 0, 0.038))
    g.box(p, (0.008, 0.006, 0.012), (0.1, 0, 0.038))
    return m, {"brass": kit.mat((0.85, 0.68, 0.3), 0.3, 1.0, tex="metal", emissive=(0.22, 0.16, 0.04)),
               "silver": kit.mat((0.75, 0.78, 0.85), 0.25, 1.0, tex="metal", emissive=(0.12, 0.14, 0.2))}


@model("book", "a thick leather-bound book 0.24 by 0.06 by 0.17 lying flat about its centre, spine at -z")
def book():
    m = g.Mesh(4)
    cover, pages, gilt = m.part("cover"), m.part("pages"), m.part("gilt")
    g.rounded_box(cover, (0.24, 0.012, 0.17), 0.004, (0, 0.024, 0))
    g.rounded_box(cover, (0.24, 0.012, 0.17), 0.004, (0, -0.024, 0))
    g.lathe(cover, [(0.03, -0.12), (0.03, 0.12)], 10, g.chain(g.translate(0, 0, -0.07), g.rot_z(-90),
                                                                   g.scale(1, 1, 0.5)))
    g.box(pages, (0.232, 0.038, 0.16), (0, 0, 0.003))
    for x in (-0.07, 0.07):
        g.box(gilt, (0.012, 0.064, 0.006), (x, 0, -0.083))
    g.rounded_box(gilt, (0.06, 0.002, 0.06), 0.002, (0, 0.031, 0.02))
    return m, {"cover": kit.mat((0.45, 0.12, 0.1), 0.6, tex="cloth"), "pages": kit.mat((0.85, 0.8, 0.66), 0.9,
                                                                                         tex="paper"),
               "gilt": kit.mat((0.8, 0.64, 0.3), 0.35, 1.0, emissive=(0.15, 0.1, 0.02))}


@model("eye", "a glass eye 0.08 across about its centre: a white ball, an amber iris that glows, looking +z")
def eye():
    m = g.Mesh(4)
    white, iris, pupil = m.part("white"), m.part("iris"), m.part("pupil")
    g.ellipsoid(white, (0.04, 0.04, 0.04), (0, 0, 0), 14, 10)
    g.ellipsoid(iris, (0.022, 0.022, 0.008), (0, 0, 0.035), 12, 6)
    g.ellipsoid(pupil, (0.009, 0.009, 0.004), (0, 0, 0.042), 8, 4)
    return m, {"white": kit.mat((0.92, 0.9, 0.84), 0.2, tex="paper"),
               "iris": kit.glow((0.8, 0.45, 0.1), (0.9, 0.45, 0.08)),
               "pupil": kit.mat((0.02, 0.02, 0.02), 0.1)}


@model("axe", "a woodsman's axe 0.7 long along x: the haft from -x, the head at +x with its edge toward +y")
def axe():
    m = g.Mesh(4)
    haft, head = m.part("haft"), m.part("head")
    g.tube(haft, [(-0.35, 0, 0), (-0.1, 0.01, 0), (0.15, 0.0, 0), (0.33, 0, 0)],
           lambda t: 0.017 + 0.004 * math.sin(t * math.pi * 2.5) ** 2, 8)
    blade = [(-0.03, -0.03), (0.03, -0.03), (0.045, 0.05), (0.08, 0.14), (0.0, 0.12), (-0.07, 0.14), (-0.035, 0.05)]
    g.extrude(head, blade, 0.016, g.chain(g.translate(0.3, 0, -0.008)))
    g.rounded_box(head, (0.07, 0.05, 0.05), 0.01, (0.3, -0.025, 0))
    return m, {"haft": kit.dark_wood((0.55, 0.4, 0.25)), "head": kit.iron((0.45, 0.44, 0.43))}


@model("hammer", "a claw hammer 0.35 long along x: the handle from -x, the head at +x across y")
def hammer():
    m = g.Mesh(4)
    handle, head = m.part("handle"), m.part("head")
    g.tube(handle, [(-0.17, 0, 0), (0.0, 0, 0), (0.15, 0, 0)], lambda t: 0.015 - 0.004 * t, 8)
    g.lathe(head, [(0, -0.05), (0.02, -0.05), (0.02, -0.04), (0.016, -0.03), (0.016, 0.03), (0.0, 0.03)], 10,
            g.translate(0.155, 0, 0))
    g.tube(head, [(0.155, 0.03, 0), (0.16, 0.06, 0), (0.145, 0.085, 0)], lambda t: 0.012 - 0.006 * t, 6)
    return m, {"handle": kit.dark_wood((0.5, 0.35, 0.2)), "head": kit.iron((0.4, 0.39, 0.38))}
