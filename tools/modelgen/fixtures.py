"""Lights, levers and the small things on walls and tables that make a sound or catch the eye."""

import math

import geom as g
import kit
from kit import model


@model("candle", "a candle in a brass dish 0.12 across with a finger ring; the flame's tip near y = 0.25")
def candle():
    m = g.Mesh(4)
    brass, wax, flame = m.part("brass"), m.part("wax"), m.part("flame")
    g.lathe(brass, [(0, 0), (0.06, 0), (0.062, 0.012), (0.055, 0.016), (0.02, 0.012), (0.018, 0.04),
                    (0.024, 0.045), (0.0, 0.045)], 16)
    g.tube(brass, [(0.055, 0.012, 0), (0.08, 0.02, 0), (0.085, 0.045, 0), (0.068, 0.05, 0)], 0.004, 6)
    g.lathe(wax, [(0, 0.04), (0.024, 0.04), (0.024, 0.17), (0.021, 0.19), (0.012, 0.186), (0.0, 0.18)], 12)
    g.tube(wax, [(0.023, 0.18, 0), (0.027, 0.14, 0.004), (0.026, 0.11, 0.0)], lambda t: 0.005 * (1 - 0.6 * t), 5)
    g.cylinder(flame, 0.0015, 0.015, 4, g.translate(0, 0.18, 0))
    g.lathe(flame, [(0, 0.19), (0.008, 0.197), (0.01, 0.21), (0.006, 0.232), (0.0, 0.25)], 8)
    return m, {"brass": kit.brass(), "wax": kit.mat((0.9, 0.87, 0.78), 0.5, emissive=(0.08, 0.06, 0.03)),
               "flame": kit.glow((1.0, 0.8, 0.4), (1.0, 0.65, 0.25))}


@model("lamp", "a hanging oil lamp: a chain down from y = 0, a brass font and a glass chimney with a glowing wick "
       "around y = -0.55")
def lamp():
    m = g.Mesh(4)
    brass, glass, glowp = m.part("brass"), m.part("glass"), m.part("glow")
    for i in range(8):
        y = -0.04 * i
        rot = g.rot_y(90 * (i % 2))
        g.tube(brass, [(0, y, 0), (0.008, y - 0.01, 0), (0.008, y - 0.03, 0), (0, y - 0.04, 0)], 0.003, 5,
               xf=rot, caps=False)
    g.lathe(brass, [(0.0, -0.5), (0.06, -0.5), (0.08, -0.48), (0.02, -0.4), (0.02, -0.36), (0.06, -0.32),
                    (0, -0.32)], 16)
    g.lathe(brass, [(0, -0.7), (0.07, -0.72), (0.09, -0.66), (0.05, -0.6), (0, -0.6)], 16)
    for a in range(3):
        ang = a * 120
        g.tube(brass, [(0.08, -0.48, 0), (0.09, -0.6, 0), (0.07, -0.66, 0)], 0.004, 5, xf=g.rot_y(ang))
    g.lathe(glass, [(0.03, -0.6), (0.055, -0.56), (0.05, -0.52), (0.025, -0.5)], 14)
    g.ellipsoid(glowp, (0.018, 0.03, 0.018), (0, -0.56, 0), 8, 6)
    return m, {"brass": kit.brass(), "glass": kit.mat((1.0, 0.85, 0.6), 0.1, emissive=(0.6, 0.42, 0.2)),
               "glow": kit.glow((1, 0.8, 0.5), (1.0, 0.75, 0.35))}


@model("bulb", "a bare bulb 0.12 across about its centre on a short cord and socket above it, glowing warm")
def bulb():
    m = g.Mesh(4)
    glassp, sock = m.part("glass"), m.part("socket")
    g.lathe(glassp, [(0, -0.06), (0.035, -0.05), (0.05, -0.02), (0.045, 0.02), (0.02, 0.05), (0.0, 0.05)], 14)
    g.lathe(sock, [(0, 0.04), (0.022, 0.04), (0.022, 0.09), (0.012, 0.1), (0.0, 0.1)], 10)
    g.cylinder(sock, 0.004, 0.5, 5, g.translate(0, 0.1, 0), caps=False)
    return m, {"glass": kit.glow((1.0, 0.9, 0.7), (1.0, 0.85, 0.55)), "socket": kit.iron((0.12, 0.12, 0.12))}


@model("cobweb", "a cobweb 0.8 across about its centre in the xy plane, a cut-out texture seen from both sides")
def cobweb():
    m = g.Mesh()
    p = m.part("web")

    def f(u, v):
        x, y = (u - 0.5) * 0.8, (v - 0.5) * 0.8
        sag = -0.05 * (1 - (2 * u - 1) ** 2) * (1 - (2 * v - 1) ** 2)
        return (x, y, sag)

    g.surface(p, f, 4, 4, uv=lambda u, v: (u, 1 - v), outward=lambda q, n: n if n[2] >= 0 else g.v_scale(n, -1))
    return m, {"web": kit.mat((0.85, 0.85, 0.82), 1.0, tex="web", cutoff=0.5, double=True)}


@model("lever_plate", "a lever's iron back plate 0.2 by 0.35 about its centre, on a wall at z = -0.025, with a "
       "pivot boss")
def lever_plate():
    m = g.Mesh()
    iron, bolt = m.part("iron"), m.part("bolts")
    g.rounded_box(iron, (0.2, 0.35, 0.05), 0.012, (0, 0, 0))
    g.lathe(iron, [(0.045, 0), (0.04, 0.03), (0.0, 0.032)], 12, g.chain(g.translate(0, 0, 0.02), g.rot_x(90)))
    for sx in (-1, 1):
        for sy in (-1, 1):
            g.ellipsoid(bolt, (0.012, 0.012, 0.006), (sx * 0.07, sy * 0.14, 0.025), 6, 4)
    for y in (0.13, -0.13):
        g.box(bolt, (0.06, 0.006, 0.003), (-0.03 if y > 0 else 0.03, y, 0.026))
    return m, {"iron": kit.iron((0.28, 0.27, 0.27)), "bolts": kit.iron((0.16, 0.15, 0.15))}


@model("lever_handle", "a lever's arm from its pivot at the origin straight out toward +z, 0.3 long, "
       "with a worn wooden grip")
def lever_handle():
    m = g.Mesh()
    iron, grip = m.part("iron"), m.part("grip")
    g.cylinder(iron, 0.012, 0.24, 8, g.rot_x(90))
    g.cylinder(iron, 0.03, 0.04, 10, g.chain(g.translate(-0.02, 0, 0), g.rot_z(-90)))
    g.lathe(grip, [(0, 0.2), (0.022, 0.2), (0.026, 0.25), (0.024, 0.3), (0, 0.31)], 10, g.rot_x(90))
    return m, {"iron": kit.iron((0.3, 0.29, 0.28)), "grip": kit.dark_wood((0.45, 0.3, 0.18))}


@model("wall_clock", "a wall clock 0.34 by 0.42 about its centre, back at z = -0.05, a pale face and hands")
def wall_clock():
    m = g.Mesh(4)
    wood, face, ink, brass = m.part("wood"), m.part("face"), m.part("ink"), m.part("brass")
    g.rounded_box(wood, (0.34, 0.42, 0.1), 0.02, (0, 0, 0))
    g.lathe(brass, [(0.125, 0), (0.13, 0.012), (0.115, 0.016)], 24, g.chain(g.translate(0, 0.04, 0.05), g.rot_x(90)))
    g.disc(face, 0.115, 0.0, 24, True, g.chain(g.translate(0, 0.04, 0.052), g.rot_x(90)))
    for i in range(12):
        a = math.radians(i * 30)
        g.box(ink, (0.006, 0.018 if i % 3 else 0.028, 0.002), (0, 0, 0),
              g.chain(g.translate(0.095 * math.sin(a), 0.04 + 0.095 * math.cos(a), 0.054), g.rot_z(-i * 30)))
    g.box(ink, (0.006, 0.06, 0.003), (0, 0.03, 0), g.chain(g.translate(0, 0.04, 0.056), g.rot_z(-60)))
    g.box(ink, (0.004, 0.085, 0.003), (0, 0.042, 0), g.chain(g.translate(0, 0.04, 0.058), g.rot_z(160)))
    g.box(wood, (0.2, 0.06, 0.02), (0, -0.13, 0.05))
    return m, {"wood": kit.dark_wood((0.4, 0.24, 0.13)), "face": kit.mat((0.88, 0.85, 0.74), 0.7, tex="paper"),
               "ink": kit.mat((0.05, 0.05, 0.05), 0.5), "brass": kit.brass()}


@model("music_box", "a music box 0.22 by 0.12 by 0.16 about its centre, its lid a little open, a brass key at -x")
def music_box():
    m = g.Mesh(4)
    wood, brass, velvet = m.part("wood"), m.part("brass"), m.part("velvet")
    g.rounded_box(wood, (0.22, 0.11, 0.16), 0.008, (0, -0.005, 0))
    g.box(velvet, (0.2, 0.005, 0.14), (0, 0.049, 0))
    g.rounded_box(wood, (0.22, 0.02, 0.16), 0.006, (0, 0, 0.08),
                  g.chain(g.translate(0, 0.05, -0.08), g.rot_x(-25)))
    g.cylinder(brass, 0.004, 0.03, 6, g.chain(g.translate(-0.11, 0, 0), g.rot_z(90)))
    g.box(brass, (0.008, 0.03, 0.012), (-0.142, 0, 0))
    for x in (-0.06, 0.06):
        g.box(brass, (0.03, 0.02, 0.004), (x, 0.01, 0.081))
    return m, {"wood": kit.dark_wood((0.5, 0.25, 0.15)), "brass": kit.brass(),
               "velvet": kit.mat((0.45, 0.08, 0.1), 1.0, tex="cloth")}


@model("boiler", "a squat iron boiler 0.7 across and 1 high on y = 0, riveted, a glowing firebox door at +z")
def boiler():
    m = g.Mesh()
    iron, fire, pipe = m.part("iron"), m.part("fire"), m.part("pipe")
    g.lathe(iron, [(0, 0), (0.3, 0), (0.34, 0.06), (0.34, 0.85), (0.3, 0.95), (0.12, 1.0), (0.0, 1.0)], 20)
    for y in (0.1, 0.5, 0.8):
        g.lathe(pipe, [(0.345, y - 0.02), (0.352, y), (0.345, y + 0.02)], 20)
    g.rounded_box(iron, (0.27, 0.22, 0.04), 0.01, (0, 0.3, 0.33))
    g.box(fire, (0.18, 0.04, 0.01), (0, 0.27, 0.352))
    g.box(fire, (0.18, 0.04, 0.01), (0, 0.34, 0.352))
    g.cylinder(pipe, 0.05, 0.5, 10, g.translate(0.0, 0.98, 0))
    g.tube(pipe, [(0.34, 0.7, 0), (0.42, 0.7, 0), (0.45, 0.72, 0), (0.45, 1.2, 0)], 0.025, 8)
    return m, {"iron": kit.iron((0.2, 0.19, 0.18)), "pipe": kit.iron((0.28, 0.24, 0.2)),
               "fire": kit.glow((1.0, 0.4, 0.1), (1.0, 0.35, 0.05))}


@model("tap", "a brass tap on a pipe 0.3 high about its centre, a spout toward +z and a cross handle on top")
def tap():
    m = g.Mesh(4)
    brass, pipe = m.part("brass"), m.part("pipe")
    g.cylinder(pipe, 0.025, 0.3, 10, g.translate(0, -0.15, 0))
    g.tube(brass, [(0, -0.12, 0), (0, -0.12, 0.08), (0, -0.15, 0.12), (0, -0.18, 0.13)],
           lambda t: 0.016 - 0.004 * t, 8)
    g.lathe(brass, [(0, -0.06), (0.03, -0.06), (0.03, -0.02), (0.012, -0.01), (0, -0.01)], 10,
            g.chain(g.translate(0, -0.12, 0.05)))
    for r in (0, 90):
        g.box(brass, (0.09, 0.01, 0.012), (0, 0, 0), g.chain(g.translate(0, -0.005, 0.05), g.rot_y(r)))
    return m, {"brass": kit.brass((0.7, 0.55, 0.3)), "pipe": kit.iron((0.3, 0.26, 0.22))}
