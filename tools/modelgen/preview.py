"""A contact sheet of the models for a quick look without the game: flat-lit, three-quarter view from the
front, each scaled to its tile. python3 tools/modelgen/preview.py OUT.png [name ...]"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402
import make  # noqa: E402,F401
import png  # noqa: E402


def render(mesh, materials, size, yaw=-35, pitch=20):
    tris = []
    for mname, p in mesh.parts.items():
        m = materials[mname]
        base = m.get("base", (1, 1, 1, 1))
        em = m.get("emissive", (0, 0, 0))
        col = tuple(base[k] ** (1 / 2.2) for k in range(3))
        emc = tuple(min(1, em[k] * 1.5) for k in range(3))
        pts = [tuple(p.pos[i * 3:i * 3 + 3]) for i in range(p.count())]
        for t in range(0, len(p.idx), 3):
            tris.append(([pts[p.idx[t]], pts[p.idx[t + 1]], pts[p.idx[t + 2]]], col, emc, m.get("doubleSided")))
    cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))

    def view(q):
        x, y, z = q
        x, z = x * cy + z * sy, -x * sy + z * cy
        y, z = y * cp - z * sp, y * sp + z * cp
        return (x, y, z)

    vt = [([view(q) for q in tri], c, e, d) for tri, c, e, d in tris]
    xs = [q[0] for t in vt for q in t[0]]
    ys = [q[1] for t in vt for q in t[0]]
    span = max(max(xs) - min(xs), max(ys) - min(ys)) or 1
    cx, cyy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    sc = size * 0.9 / span
    img = [[(0.12, 0.12, 0.14)] * size for _ in range(size)]
    zb = [[-1e9] * size for _ in range(size)]
    light = (0.4, 0.7, 0.6)
    ln = math.sqrt(sum(x * x for x in light))
    light = tuple(x / ln for x in light)
    for tri, col, em, double in vt:
        a, b, c = tri
        n = ((b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
             (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
             (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]))
        nl = math.sqrt(sum(x * x for x in n)) or 1
        n = tuple(x / nl for x in n)
        if n[2] < 0 and not double:
            col = (1.0, 0.0, 1.0)  # a face seen from behind shows magenta
        if n[2] < 0:
            n = tuple(-x for x in n)
        k = 0.25 + 0.75 * max(0.0, sum(n[i] * light[i] for i in range(3)))
        shade = tuple(min(1.0, col[i] * k + em[i]) for i in range(3))
        p = [((q[0] - cx) * sc + size / 2, size / 2 - (q[1] - cyy) * sc, q[2]) for q in tri]
        x0, x1 = max(int(min(q[0] for q in p)), 0), min(int(max(q[0] for q in p)) + 1, size - 1)
        y0, y1 = max(int(min(q[1] for q in p)), 0), min(int(max(q[1] for q in p)) + 1, size - 1)
        d = (p[1][1] - p[2][1]) * (p[0][0] - p[2][0]) + (p[2][0] - p[1][0]) * (p[0][1] - p[2][1])
        if abs(d) < 1e-9:
            continue
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                w0 = ((p[1][1] - p[2][1]) * (x - p[2][0]) + (p[2][0] - p[1][0]) * (y - p[2][1])) / d
                w1 = ((p[2][1] - p[0][1]) * (x - p[2][0]) + (p[0][0] - p[2][0]) * (y - p[2][1])) / d
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * p[0][2] + w1 * p[1][2] + w2 * p[2][2]
                if z > zb[y][x]:
                    zb[y][x] = z
                    img[y][x] = shade
    return img


def main(argv):
    out = argv[1]
    names = argv[2:] or sorted(kit.Model.registry)
    tile, cols = 200, 6
    rows = (len(names) + cols - 1) // cols
    sheet = [[(0, 0, 0)] * (tile * cols) for _ in range(tile * rows)]
    for i, name in enumerate(names):
        mesh, mats = kit.Model.registry[name].build()
        img = render(mesh, mats, tile - 4)
        ox, oy = (i % cols) * tile + 2, (i // cols) * tile + 2
        for y, row in enumerate(img):
            sheet[oy + y][ox:ox + len(row)] = row
    data = bytes(int(max(0, min(1, c)) * 255) for row in sheet for px in row for c in px)
    with open(out, "wb") as f:
        f.write(png.encode(tile * cols, tile * rows, 3, data))


if __name__ == "__main__":
    main(sys.argv)
