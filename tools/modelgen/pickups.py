"""The things the player takes: the key, the book, the eye, the axe and the hammer, each about its centre
as the levels hold them (the key along x, the tools along z with their business end at +z)."""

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


@model("book", "a thick leather-bound book 0.16 wide, 0.05 thick and 0.22 long (along z) lying flat about its "
       "centre, the spine at -x")
def book():
    m = g.Mesh(4)
    cover, pages, gilt = m.part("cover"), m.part("pages"), m.part("gilt")
    for y in (0.02, -0.02):
        g.rounded_box(cover, (0.16, 0.01, 0.22), 0.003, (0.0, y, 0))
    g.cylinder(cover, 0.025, 0.22, 10, g.chain(g.translate(-0.07, 0, 0), g.rot_x(90), g.scale(0.5, 1, 1)), y0=-0.11)
    g.box(pages, (0.15, 0.031, 0.21), (0.003, 0, 0))
    for z in (-0.065, 0.065):
        g.box(gilt, (0.006, 0.052, 0.012), (-0.083, 0, z))
    g.rounded_box(gilt, (0.05, 0.002, 0.07), 0.002, (0.01, 0.026, 0))
    return m, {"cover": kit.mat((0.45, 0.12, 0.1), 0.6, tex="cloth"),
               "pages": kit.mat((0.85, 0.8, 0.66), 0.9, tex="paper"),
               "gilt": kit.mat((0.8, 0.64, 0.3), 0.35, 1.0, emissive=(0.15, 0.1, 0.02))}


@model("eye", "a glass eye 0.1 across about its centre: a white ball, an amber iris that glows, looking +z")
def eye():
    m = g.Mesh(4)
    white, iris, pupil = m.part("white"), m.part("iris"), m.part("pupil")
    g.ellipsoid(white, (0.05, 0.05, 0.05), (0, 0, 0), 14, 10)
    g.ellipsoid(iris, (0.027, 0.027, 0.01), (0, 0, 0.044), 12, 6)
    g.ellipsoid(pupil, (0.011, 0.011, 0.005), (0, 0, 0.053), 8, 4)
    return m, {"white": kit.mat((0.92, 0.9, 0.84), 0.2, tex="paper"),
               "iris": kit.glow((0.8, 0.45, 0.1), (0.9, 0.45, 0.08)),
               "pupil": kit.mat((0.02, 0.02, 0.02), 0.1)}


@model("axe", "a woodsman's axe 0.46 long along z about its middle: the haft from -z, the head at +z with the "
       "blade lying flat toward +x")
def axe():
    m = g.Mesh()
    haft, head = m.part("haft"), m.part("head")
    g.tube(haft, [(0, 0, -0.23), (0, 0.005, -0.05), (0, 0, 0.12), (0, 0, 0.22)],
           lambda t: 0.017 + 0.004 * math.sin(t * math.pi * 2.5) ** 2, 8)
    # the blade's outline in x (out from the haft) and z (along it)
    blade = [(-0.02, 0.15), (0.03, 0.15), (0.06, 0.12), (0.13, 0.1), (0.12, 0.18), (0.13, 0.26), (0.06, 0.23),
             (0.03, 0.21), (-0.02, 0.21)]
    outline = [(x, -z) for x, z in reversed(blade)]  # counter-clockwise seen from +y once laid flat
    g.extrude(head, outline, 0.016, g.chain(g.translate(0, 0.008, 0), g.rot_x(90)))
    g.rounded_box(head, (0.05, 0.04, 0.07), 0.01, (-0.02, 0, 0.18))
    return m, {"haft": kit.dark_wood((0.55, 0.4, 0.25)), "head": kit.iron((0.5, 0.49, 0.48))}


@model("hammer", "a claw hammer 0.34 long along z about its middle: the handle from -z, the head across x at +z")
def hammer():
    m = g.Mesh()
    handle, head = m.part("handle"), m.part("head")
    g.tube(handle, [(0, 0, -0.17), (0, 0, 0.0), (0, 0, 0.15)], lambda t: 0.016 - 0.004 * t, 8)
    g.lathe(head, [(0, 0.0), (0.022, 0.0), (0.022, 0.012), (0.018, 0.022), (0.018, 0.08), (0.0, 0.08)], 10,
            g.chain(g.translate(0, 0.02, 0.16), g.rot_z(-90)))
    g.tube(head, [(0.0, 0.02, 0.16), (-0.04, 0.02, 0.16), (-0.07, 0.0, 0.16), (-0.085, -0.03, 0.16)],
           lambda t: 0.014 - 0.008 * t, 6)
    return m, {"handle": kit.dark_wood((0.5, 0.35, 0.2)), "head": kit.iron((0.42, 0.41, 0.4))}
