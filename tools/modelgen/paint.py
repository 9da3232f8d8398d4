"""Procedural textures: tileable value noise, and the painters for wood, cloth, metal, stone, skin,
paper, fur and cobweb, each giving a colour image and, where it helps, a height for a normal map."""

import math

import png


def _hash(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(x, y, period, seed):
    """Value noise at (x, y) in cells, repeating every period cells."""
    xi, yi = math.floor(x), math.floor(y)
    fx, fy = x - xi, y - yi
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    x0, y0 = xi % period, yi % period
    x1, y1 = (xi + 1) % period, (yi + 1) % period
    a = _hash(x0, y0, seed)
    b = _hash(x1, y0, seed)
    c = _hash(x0, y1, seed)
    d = _hash(x1, y1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy


def fbm(u, v, base=4, octaves=4, seed=1, sx=1, sy=1):
    """Fractal noise for u, v in [0, 1), tiling; sx, sy stretch the cells (wood grain)."""
    total, amp, norm = 0.0, 1.0, 0.0
    f = base
    for o in range(octaves):
        px, py = f * sx, f * sy
        total += amp * noise(u * px, v * py, px if px == int(px) else int(px) or 1, seed + o * 17)
        norm += amp
        amp *= 0.5
        f *= 2
    return total / norm


class Image:
    def __init__(self, size, channels=3):
        self.w = self.h = size
        self.c = channels
        self.px = [0.0] * (size * size * channels)

    def set(self, x, y, vals):
        o = (y * self.w + x) * self.c
        for k in range(self.c):
            self.px[o + k] = vals[k]

    def get(self, x, y):
        o = ((y % self.h) * self.w + (x % self.w)) * self.c
        return self.px[o:o + self.c]

    def png(self):
        data = bytes(max(0, min(255, int(round(v * 255)))) for v in self.px)
        return png.encode(self.w, self.h, self.c, data)


def paint(size, fn, channels=3):
    img = Image(size, channels)
    for y in range(size):
        for x in range(size):
            img.set(x, y, fn((x + 0.5) / size, (y + 0.5) / size))
    return img


def height_map(size, fn):
    return [[fn((x + 0.5) / size, (y + 0.5) / size) for x in range(size)] for y in range(size)]


def normal_map(height, strength):
    n = len(height)
    img = Image(n)
    for y in range(n):
        for x in range(n):
            dx = (height[y][(x + 1) % n] - height[y][(x - 1) % n]) * strength
            dy = (height[(y + 1) % n][x] - height[(y - 1) % n][x]) * strength
            ln = math.sqrt(dx * dx + dy * dy + 1)
            # green up: image rows go down, so a rise toward +row is a slope toward -v
            img.set(x, y, (0.5 - 0.5 * dx / ln, 0.5 + 0.5 * dy / ln, 0.5 + 0.5 / ln))
    return img


def rough_map(size, fn):
    """glTF packs roughness in green and metalness in blue."""
    return paint(size, lambda u, v: (1.0, fn(u, v)[0], fn(u, v)[1]))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def clamp01(x):
    return 0.0 if x < 0 else 1.0 if x > 1 else x


# ---- the house's painters ------------------------------------------------------
# Colour images are mostly pale and greyish so one image, tinted by a material's
# base colour, serves several woods or cloths.


def wood_height(u, v, seed=3):
    warp = fbm(u, v, 2, 3, seed) * 3.0
    rings = math.sin((u * 14 + warp) * math.pi * 2) * 0.5 + 0.5
    streak = fbm(u, v, 4, 3, seed + 5, sx=8, sy=0.5)
    return rings * 0.35 + streak * 0.65


def wood(u, v):
    g = wood_height(u, v)
    k = 0.6 + 0.45 * g
    return (k, k * 0.97, k * 0.93)


def planks(u, v):
    """Boards four across with dark seams, for doors, crates and chests."""
    board = int(u * 4)
    g = wood_height((u * 4) % 1, v, seed=11 + board)
    seam = min((u * 4) % 1, 1 - (u * 4) % 1)
    k = (0.62 + 0.4 * g) * (0.55 if seam < 0.025 else 1.0) * (0.92 + 0.08 * _hash(board, 0, 5))
    return (k, k * 0.97, k * 0.92)


def planks_height(u, v):
    seam = min((u * 4) % 1, 1 - (u * 4) % 1)
    return wood_height((u * 4) % 1, v, seed=11 + int(u * 4)) * 0.5 + (0 if seam < 0.025 else 1.0)


def cloth(u, v):
    weave = (math.sin(u * 64 * math.pi) * math.sin(v * 64 * math.pi)) * 0.05
    k = 0.78 + 0.18 * fbm(u, v, 4, 4, 21) + weave
    return (k, k, k * 0.98)


def rug(u, v):
    """A worn patterned rug: a border, a lozenge and wear."""
    du, dv = abs(u - 0.5) * 2, abs(v - 0.5) * 2
    border = max(du, dv) > 0.82
    inner = max(du, dv) > 0.74
    lozenge = (du + dv) < 0.55
    wear = fbm(u, v, 4, 4, 31)
    if border:
        c = (0.55, 0.12, 0.1)
    elif inner:
        c = (0.75, 0.6, 0.3)
    elif lozenge:
        c = (0.2, 0.22, 0.35) if (du + dv) > 0.45 or (du + dv) < 0.2 else (0.6, 0.15, 0.12)
    else:
        c = (0.42, 0.1, 0.09)
    motif = math.sin(u * 40 * math.pi) * math.sin(v * 40 * math.pi)
    k = 0.75 + 0.35 * wear + 0.06 * motif
    return tuple(clamp01(x * k) for x in c)


def metal(u, v):
    k = 0.7 + 0.15 * fbm(u, v, 2, 3, 41, sx=16, sy=0.5) + 0.15 * fbm(u, v, 8, 3, 43)
    spot = fbm(u, v, 3, 4, 47)
    rust = clamp01((spot - 0.55) * 4)
    return mix((k, k, k), (0.55, 0.3, 0.15), rust * 0.7)


def metal_rough(u, v):
    spot = fbm(u, v, 3, 4, 47)
    return (0.65 + 0.35 * clamp01((spot - 0.5) * 3), 1.0 - clamp01((spot - 0.55) * 4))


def stone_height(u, v):
    return fbm(u, v, 4, 5, 51) * 0.7 + fbm(u, v, 16, 2, 53) * 0.3


def stone(u, v):
    h = stone_height(u, v)
    lichen = clamp01((fbm(u, v, 3, 3, 57) - 0.6) * 3)
    k = 0.55 + 0.45 * h
    return mix((k, k * 0.98, k * 0.95), (0.45, 0.5, 0.35), lichen * 0.5)


def skin(u, v):
    k = 0.88 + 0.1 * fbm(u, v, 6, 3, 61)
    blot = fbm(u, v, 3, 3, 63)
    return (k, k * (0.96 - 0.06 * blot), k * (0.94 - 0.08 * blot))


def skin_height(u, v):
    return fbm(u, v, 24, 2, 65)


def fur(u, v):
    k = 0.65 + 0.35 * fbm(u, v, 4, 4, 71, sx=1, sy=12) * (0.8 + 0.2 * fbm(u, v, 2, 2, 73))
    return (k, k * 0.95, k * 0.9)


def fur_height(u, v):
    return fbm(u, v, 8, 3, 71, sx=1, sy=8)


def ghost_cloth(u, v):
    k = 0.85 + 0.15 * fbm(u, v, 3, 4, 81)
    stain = clamp01((fbm(u, v, 2, 4, 83) - 0.6) * 2.5)
    return mix((k, k, k * 1.0), (0.55, 0.52, 0.45), stain)


def paper(u, v):
    k = 0.86 + 0.1 * fbm(u, v, 8, 3, 91)
    edge = min(u, 1 - u, v, 1 - v)
    k *= 0.75 + 0.25 * clamp01(edge * 12)
    return (k, k * 0.95, k * 0.82)


def web(u, v):
    """A corner web seen from below: radial threads and sagging spirals over a clear ground."""
    x, y = u, 1 - v
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    spokes = 9
    spoke = abs(((a / (math.pi / 2)) * spokes) % 1 - 0.5) * 2  # 1 on a spoke
    d_spoke = (1 - spoke) * r * (math.pi / 2) / spokes
    ring = (r * 11 + 0.05 * math.sin(a * spokes * 2)) % 1
    d_ring = min(ring, 1 - ring) / 11
    d = min(d_spoke, d_ring)
    torn = fbm(u, v, 4, 3, 97) < 0.32
    on = d < 0.0035 and r < 0.98 and not (torn and d == d_ring)
    k = 0.9 + 0.1 * fbm(u, v, 8, 2, 99)
    return (k, k, k * 0.97, 1.0 if on else 0.0)


def painting(u, v):
    """A dark old portrait: a pale oval face in a murky ground, craquelure over all."""
    dx, dy = (u - 0.5) / 0.16, (v - 0.36) / 0.2
    face = dx * dx + dy * dy < 1
    sx, sy = (u - 0.5) / 0.36, (v - 0.95) / 0.45
    shoulders = sx * sx + sy * sy < 1
    ground = mix((0.12, 0.14, 0.1), (0.3, 0.22, 0.12), fbm(u, v, 3, 4, 101))
    c = ground
    if shoulders:
        c = (0.06, 0.05, 0.05)
    if face:
        c = mix((0.62, 0.55, 0.45), (0.35, 0.3, 0.25), clamp01((dx * dx + dy * dy) ** 2))
        # hollow eyes
        for ex in (-0.055, 0.055):
            if math.hypot(u - 0.5 - ex, v - 0.33) < 0.025:
                c = (0.05, 0.03, 0.03)
    crack = fbm(u, v, 16, 2, 103)
    return tuple(x * (0.85 if abs(crack - 0.5) < 0.02 else 1.0) for x in c)


def book_spines(u, v):
    """Spines across the width, each its own colour with gilt bands; one tile holds sixteen."""
    i = int(u * 16)
    hue = _hash(i, 1, 7)
    palette = [(0.45, 0.1, 0.08), (0.12, 0.22, 0.28), (0.3, 0.22, 0.1), (0.16, 0.26, 0.14),
               (0.35, 0.3, 0.24), (0.2, 0.1, 0.18)]
    c = palette[int(hue * len(palette)) % len(palette)]
    local = (u * 16) % 1
    edge = min(local, 1 - local)
    k = (0.8 + 0.3 * fbm(u, v, 8, 3, 111)) * (0.6 if edge < 0.06 else 1.0)
    band = (abs(v - 0.15) < 0.02 or abs(v - 0.85) < 0.02) and _hash(i, 2, 9) > 0.35
    if band:
        return (0.75, 0.6, 0.25)
    return tuple(clamp01(x * k) for x in c)


def flame(u, v):
    k = clamp01(1.2 - v)
    return (1.0, 0.55 + 0.4 * k, 0.2 + 0.5 * k * k)
