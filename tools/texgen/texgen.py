#!/usr/bin/env python3
"""Paints the house's surface materials: for each, an albedo, a normal and a
roughness map, tileable, written as PNG files. Python's standard library only,
so anyone can run it again; the output is kept in data/textures/ and the game's
build never runs this.

usage: texgen.py OUT_DIR [NAME...]
"""

import math
import os
import random
import struct
import sys
import zlib

SIZE = 256


# ---- PNG -------------------------------------------------------------------

def write_png(path, width, height, channels, rows):
    """rows: a list of bytearrays, top row first, `channels` bytes a pixel."""
    colour_type = {1: 0, 3: 2}[channels]
    raw = bytearray()
    for row in rows:
        raw.append(0)
        raw += row
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---- tileable noise ----------------------------------------------------------

class Noise:
    """Value noise on a lattice that wraps every `period` cells, so the map tiles."""

    def __init__(self, seed, period):
        rnd = random.Random(seed)
        self.p = period
        self.v = [rnd.random() for _ in range(period * period)]

    def at(self, x, y):
        """x, y in [0, 1): one tile."""
        p = self.p
        fx, fy = x * p, y * p
        ix, iy = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - ix, fy - iy
        tx = tx * tx * (3 - 2 * tx)
        ty = ty * ty * (3 - 2 * ty)
        x0, x1 = ix % p, (ix + 1) % p
        y0, y1 = iy % p, (iy + 1) % p
        v = self.v
        a = v[y0 * p + x0] + (v[y0 * p + x1] - v[y0 * p + x0]) * tx
        b = v[y1 * p + x0] + (v[y1 * p + x1] - v[y1 * p + x0]) * tx
        return a + (b - a) * ty


class Fbm:
    def __init__(self, seed, base, octaves):
        self.layers = [Noise(seed * 31 + i, base << i) for i in range(octaves)]

    def at(self, x, y):
        total, amp, norm = 0.0, 1.0, 0.0
        for n in self.layers:
            total += n.at(x, y) * amp
            norm += amp
            amp *= 0.5
        return total / norm


class Cells:
    """Tileable Voronoi: distance to the nearest and second nearest of `count`
    points, and the nearest point's index (for stones and crack networks)."""

    def __init__(self, seed, count):
        rnd = random.Random(seed)
        self.pts = [(rnd.random(), rnd.random()) for _ in range(count)]

    def at(self, x, y):
        d1, d2, best = 9.0, 9.0, 0
        for i, (px, py) in enumerate(self.pts):
            dx = abs(x - px)
            dy = abs(y - py)
            dx = min(dx, 1 - dx)
            dy = min(dy, 1 - dy)
            d = dx * dx + dy * dy
            if d < d1:
                d2, d1, best = d1, d, i
            elif d < d2:
                d2 = d
        return math.sqrt(d1), math.sqrt(d2), best


def hash01(*k):
    h = 2166136261
    for v in k:
        h = ((h ^ (int(v) & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 1274126177) & 0xFFFFFFFF
    return (h & 0xFFFFFF) / float(0x1000000)


def smooth(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def scale(c, k):
    return tuple(v * k for v in c)


# ---- materials: each gives (albedo rgb 0-1, height 0-1, roughness 0-1) per texel ----

def plaster_cracked(seed):
    fbm = Fbm(seed, 4, 5)
    stain = Fbm(seed + 7, 2, 3)
    cells = Cells(seed + 3, 14)
    base = (0.80, 0.76, 0.68)

    def f(x, y):
        n = fbm.at(x, y)
        d1, d2, _ = cells.at(x, y)
        edge = d2 - d1
        # Only some cell borders have cracked: a noise gate keeps the network broken.
        gate = smooth(0.52, 0.64, fbm.at(x * 0.5 + 0.3, y * 0.5))
        crack = (1 - smooth(0.0, 0.005, edge)) * gate
        s = smooth(0.45, 0.8, stain.at(x, y))
        c = scale(base, 0.88 + 0.2 * n)
        c = mix(c, (0.55, 0.5, 0.4), s * 0.6)
        c = mix(c, (0.3, 0.27, 0.24), crack * 0.75)
        h = 0.5 + 0.25 * (n - 0.5) - 0.3 * crack
        return c, h, 0.88 - 0.1 * s

    return f, 3.0


def brick_mortar(seed):
    rows, cols = 8, 4
    fbm = Fbm(seed, 8, 4)
    grain = Fbm(seed + 5, 32, 2)

    def f(x, y):
        r = int(y * rows)
        bx = x * cols + (0.5 if r % 2 else 0.0)
        c_ = int(math.floor(bx)) % cols
        fx, fy = bx - math.floor(bx), y * rows - r
        # Mortar joints in brick units: the bed joint is thicker relative to a row.
        e = min(fx * 2.0, (1 - fx) * 2.0, fy, 1 - fy)
        n = fbm.at(x, y)
        mortar = 1 - smooth(0.05, 0.09 + 0.03 * n, e)
        hv = hash01(seed, r, c_)
        brick = mix((0.46, 0.2, 0.13), (0.62, 0.34, 0.22), hv)
        brick = scale(brick, 0.82 + 0.3 * grain.at(x, y) + 0.1 * n)
        if hash01(seed + 1, r, c_) > 0.85:
            brick = scale(brick, 0.7)  # an over-fired, darker brick here and there
        mort = scale((0.62, 0.6, 0.55), 0.8 + 0.3 * n)
        c = mix(brick, mort, mortar)
        h = 0.75 + 0.12 * (grain.at(x, y) - 0.5) - 0.55 * mortar
        edge_round = smooth(0.0, 0.16, e)  # rounded brick edges
        h = h * (0.6 + 0.4 * edge_round) if mortar < 0.5 else h
        return c, h, 0.8 + 0.15 * mortar

    return f, 5.0


def stone_wet(seed):
    cells = Cells(seed, 24)
    fbm = Fbm(seed + 2, 4, 5)
    drip = Fbm(seed + 9, 8, 3)

    def f(x, y):
        d1, d2, idx = cells.at(x, y)
        edge = d2 - d1
        n = fbm.at(x, y)
        joint = 1 - smooth(0.004, 0.014, edge)
        tone = hash01(seed, idx)
        c = mix((0.28, 0.3, 0.32), (0.42, 0.42, 0.4), tone)
        c = scale(c, 0.75 + 0.45 * n)
        # Water runs down: streaks stretched along the height, darker and glossy.
        wet = smooth(0.45, 0.7, drip.at(x * 4 % 1.0, y * 0.25 % 1.0) * 0.6 + n * 0.4)
        c = scale(c, 1 - 0.35 * wet)
        c = mix(c, (0.16, 0.17, 0.16), joint * 0.7)
        # Moss in the joints.
        c = mix(c, (0.2, 0.26, 0.14), joint * smooth(0.5, 0.7, n) * 0.7)
        h = 0.7 + 0.3 * (n - 0.5) + 0.2 * smooth(0.0, 0.2, edge) - 0.5 * joint
        rough = 0.75 - 0.55 * wet
        return c, h, rough

    return f, 4.0


def boards_worn(seed):
    planks = 4
    grain = Fbm(seed, 4, 4)
    fine = Fbm(seed + 4, 32, 2)
    wear = Fbm(seed + 8, 2, 3)

    def f(x, y):
        r = int(y * planks)
        fy = y * planks - r
        # Each plank has its own butt joint along its length.
        joint_at = hash01(seed, r)
        jx = (x - joint_at) % 1.0
        gap = 1 - smooth(0.02, 0.06, min(fy, 1 - fy))
        butt = 1 - smooth(0.0, 0.006, min(jx, 1 - jx))
        hv = hash01(seed + 2, r)
        wob = grain.at(x, (y + hv) % 1.0)
        rings = 0.5 + 0.5 * math.sin((fy * 3.0 + wob * 5.0 + hv * 9.0) * math.pi * 2)
        c = mix((0.36, 0.22, 0.12), (0.52, 0.35, 0.2), hv)
        c = scale(c, 0.78 + 0.18 * rings + 0.12 * fine.at(x, y))
        w = smooth(0.55, 0.8, wear.at(x, y))
        c = mix(c, (0.58, 0.5, 0.4), w * 0.45)  # walked pale
        seam = max(gap, butt)
        c = mix(c, (0.06, 0.04, 0.03), seam)
        h = 0.7 + 0.1 * rings - 0.6 * seam - 0.08 * w
        return c, h, 0.72 - 0.12 * w

    return f, 3.0


def tiles(seed):
    n_tiles = 4
    fbm = Fbm(seed, 8, 4)

    def f(x, y):
        tx, ty = int(x * n_tiles), int(y * n_tiles)
        fx, fy = x * n_tiles - tx, y * n_tiles - ty
        e = min(fx, 1 - fx, fy, 1 - fy)
        grout = 1 - smooth(0.03, 0.05, e)
        n = fbm.at(x, y)
        dark = (tx + ty) % 2
        c = (0.16, 0.2, 0.2) if dark else (0.74, 0.72, 0.64)
        c = scale(c, 0.88 + 0.16 * hash01(seed, tx, ty) + 0.08 * n)
        # A chipped corner on some tiles.
        chip = 0.0
        if hash01(seed + 3, tx, ty) > 0.7:
            cd = math.hypot(fx - 0.1, fy - 0.1)
            chip = 1 - smooth(0.08, 0.11, cd + 0.04 * n)
        c = mix(c, (0.4, 0.38, 0.34), chip)
        c = mix(c, scale((0.36, 0.34, 0.3), 0.7 + 0.5 * n), grout)
        bevel = smooth(0.04, 0.1, e)
        h = 0.4 + 0.5 * bevel - 0.3 * chip - 0.2 * grout
        rough = mix((0.22,) * 3, (0.9,) * 3, max(grout, chip))[0] + 0.1 * n
        return c, h, rough

    return f, 4.0


def _paper_age(seed):
    stain = Fbm(seed + 11, 2, 4)
    fibre = Fbm(seed + 12, 64, 1)

    def age(c, x, y):
        s = smooth(0.5, 0.85, stain.at(x, y))
        c = mix(c, (0.42, 0.34, 0.2), s * 0.55)
        return scale(c, 0.94 + 0.08 * fibre.at(x, y)), s

    return age


def wallpaper_damask(seed):
    age = _paper_age(seed)
    ground = (0.36, 0.16, 0.15)
    ink = (0.46, 0.3, 0.2)

    def f(x, y):
        # A diamond lattice of pointed ovals with a four-petal motif: two per tile.
        u, v = (x * 4) % 1.0, (y * 3) % 1.0
        du, dv = u - 0.5, v - 0.5
        r = math.hypot(du, dv * 0.7)
        a = math.atan2(dv, du)
        petal = 0.18 + 0.1 * math.cos(4 * a)
        motif = 1 - smooth(petal - 0.02, petal, r)
        ring = 1 - smooth(0.0, 0.015, abs(r - 0.3 - 0.04 * math.cos(8 * a)))
        lattice = 1 - smooth(0.0, 0.02, abs(abs(du) + abs(dv) * 0.8 - 0.5))
        m = max(motif, ring, lattice)
        c = mix(ground, ink, m)
        c, s = age(c, x, y)
        h = 0.5 + 0.15 * m
        return c, h, 0.9 - 0.25 * m * (1 - s)

    return f, 1.5


def wallpaper_stripes(seed):
    age = _paper_age(seed)

    def f(x, y):
        u = (x * 4) % 1.0
        wide = 1 - smooth(0.0, 0.01, abs(u - 0.5) - 0.22)
        pin = 1 - smooth(0.0, 0.008, abs(abs(u - 0.5) - 0.3) - 0.008)
        c = mix((0.5, 0.52, 0.42), (0.26, 0.34, 0.28), wide)
        c = mix(c, (0.7, 0.62, 0.42), pin)
        c, s = age(c, x, y)
        return c, 0.5 + 0.1 * pin, 0.88

    return f, 1.0


def wallpaper_floral(seed):
    age = _paper_age(seed)

    def f(x, y):
        # Small flowers on a half-drop grid, three by three a tile.
        gy = y * 3
        row = int(gy)
        gx = x * 3 + (0.5 if row % 2 else 0.0)
        u, v = gx - math.floor(gx) - 0.5, gy - row - 0.5
        r = math.hypot(u, v)
        a = math.atan2(v, u) + hash01(seed, row) * 3
        petals = 1 - smooth(0.0, 0.02, r - (0.12 + 0.08 * abs(math.cos(2.5 * a))))
        heart = 1 - smooth(0.03, 0.05, r)
        stem = (1 - smooth(0.0, 0.012, abs(u + 0.25 * math.sin(v * 6)))) * smooth(0.1, 0.2, v)
        c = (0.62, 0.58, 0.46)
        c = mix(c, (0.3, 0.36, 0.26), stem)
        c = mix(c, (0.5, 0.22, 0.24), petals)
        c = mix(c, (0.72, 0.6, 0.3), heart)
        c, s = age(c, x, y)
        return c, 0.5 + 0.12 * max(petals, stem), 0.86

    return f, 1.0


MATERIALS = {
    "plaster_cracked": plaster_cracked,
    "brick_mortar": brick_mortar,
    "stone_wet": stone_wet,
    "boards_worn": boards_worn,
    "tiles": tiles,
    "wallpaper_damask": wallpaper_damask,
    "wallpaper_stripes": wallpaper_stripes,
    "wallpaper_floral": wallpaper_floral,
}


def to_byte(v):
    return max(0, min(255, int(round(v * 255))))


def paint(name, out_dir, size=SIZE):
    seed = sum(map(ord, name))
    fn, strength = MATERIALS[name](seed)
    albedo, heights, rough = [], [], []
    # Texel centres; row 0 is the top of the picture, which the game lays upward.
    for j in range(size):
        y = (j + 0.5) / size
        arow, hrow, rrow = bytearray(), [], bytearray()
        for i in range(size):
            c, h, r = fn((i + 0.5) / size, y)
            arow += bytes(to_byte(v) for v in c)
            hrow.append(h)
            rrow.append(to_byte(r))
        albedo.append(arow)
        heights.append(hrow)
        rough.append(rrow)
    normal = []
    for j in range(size):
        row = bytearray()
        up, down = heights[(j - 1) % size], heights[(j + 1) % size]
        here = heights[j]
        for i in range(size):
            # Height slopes per texel; v grows upward, that is toward smaller rows.
            du = (here[(i + 1) % size] - here[(i - 1) % size]) * 0.5 * strength
            dv = (up[i] - down[i]) * 0.5 * strength
            nx, ny, nz = -du, -dv, 1.0
            k = 1.0 / math.sqrt(nx * nx + ny * ny + nz * nz)
            row += bytes((to_byte(nx * k * 0.5 + 0.5), to_byte(ny * k * 0.5 + 0.5),
                          to_byte(nz * k * 0.5 + 0.5)))
        normal.append(row)
    write_png(os.path.join(out_dir, name + "_albedo.png"), size, size, 3, albedo)
    write_png(os.path.join(out_dir, name + "_normal.png"), size, size, 3, normal)
    write_png(os.path.join(out_dir, name + "_roughness.png"), size, size, 1, rough)


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    names = argv[2:] or list(MATERIALS)
    for n in names:
        if n not in MATERIALS:
            sys.stderr.write("texgen: no material named %s\n" % n)
            return 1
        paint(n, out)
        print("texgen: painted", n)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
