"""Floor plans for hand-laid levels: rooms as rectangles on wall centre lines,
doorways cut into the shared lines, props and lamps placed by room.

A level script loads its scene, keeps the objects that carry its puzzle
(HUD, player, scripts and their marks), moves them in groups to their new
places, and rebuilds every wall, floor, prop and lamp from the plan. The
scene file written out stays the source of truth; running the script again
on it gives the same file.
"""

import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
WALL_T = 0.2
GAP_H = 2.2


def r2(v):
    return round(v + 0.0, 3)


def yaw_rotate(dx, dz, deg):
    # Yaw about +y: local +x turns toward -z for a positive angle.
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return dx * c + dz * s, -dx * s + dz * c


class Level:
    def __init__(self, scene, keep_extra=()):
        self.path = os.path.join(ROOT, "data", "scenes", scene)
        with open(self.path) as f:
            self.data = json.load(f)
        self.by_name = {o["name"]: o for o in self.data["objects"]}
        self.keep = ["Player", "HUD", "Look", "Level"] + list(keep_extra)
        self.rooms = []
        self.gaps = []
        self.extra = []  # objects made by the plan, in order
        self.names = set()

    # ---- puzzle objects -------------------------------------------------
    def obj(self, name):
        return self.by_name[name]

    def group(self, anchor, names, pos, yaw=None):
        """Moves the objects `names` so that `anchor` stands at `pos` (x, y, z)
        with world yaw `yaw`; the others keep their places relative to it."""
        a = self.by_name[anchor]
        ap = a.get("position", [0, 0, 0])
        arot = a.get("rotation", [0, 0, 0])
        d = 0 if yaw is None else yaw - arot[1]
        for n in [anchor] + [m for m in names if m != anchor]:
            o = self.by_name[n]
            p = o.get("position", [0, 0, 0])
            dx, dz = yaw_rotate(p[0] - ap[0], p[2] - ap[2], d)
            np = [r2(pos[0] + dx), r2(p[1] - ap[1] + pos[1]), r2(pos[2] + dz)]
            # Gliding ghosts name a world coordinate to glide to: it moves with them.
            for cls, axis, i in (("GhostMoveX", "x", 0), ("GhostMoveZ", "z", 2)):
                sc = o.get("scripts", {}).get(cls)
                if sc and axis in sc:
                    assert not d, "a gliding ghost keeps its heading"
                    sc[axis] = r2(sc[axis] + np[i] - p[i])
            o["position"] = np
            if d:
                rot = list(o.get("rotation", [0, 0, 0]))
                rot[1] = r2(((rot[1] + d + 180) % 360) - 180)
                o["rotation"] = rot
            if n not in self.keep:
                self.keep.append(n)

    def keep_as_is(self, *names):
        for n in names:
            if n not in self.keep:
                self.keep.append(n)

    # ---- architecture ---------------------------------------------------
    def room(self, name, x0, z0, x1, z1, h=3.0, wall=None, floor=None, ceiling=None, open_sides="", y0=0.0):
        """A room inside the wall centre lines x0..x1, z0..z1 (x0 < x1, z0 < z1).
        open_sides: letters of sides left without a wall (N = -z, S = +z, W = -x, E = +x)."""
        self.rooms.append(dict(name=name, x0=x0, z0=z0, x1=x1, z1=z1, h=h, wall=wall or {}, floor=floor or {},
                               ceiling=ceiling or {}, open=open_sides, y0=y0))
        return (x0 + x1) / 2, (z0 + z1) / 2

    def gap(self, x, z, width=1.6, along="x", height=GAP_H):
        """A doorway centred at (x, z) in a wall that runs along `along`."""
        self.gaps.append(dict(x=x, z=z, w=width, along=along, h=height))

    def _lines(self):
        lines = {}
        for r in self.rooms:
            sides = [("x", r["z0"], r["x0"], r["x1"], "N"), ("x", r["z1"], r["x0"], r["x1"], "S"),
                     ("z", r["x0"], r["z0"], r["z1"], "W"), ("z", r["x1"], r["z0"], r["z1"], "E")]
            for along, c, a, b, side in sides:
                if side in r["open"]:
                    continue
                key = (along, round(c, 3))
                lines.setdefault(key, []).append([a, b, r["h"], r["wall"], r["name"] + side, r["y0"]])
        return lines

    def _merge(self, spans):
        spans.sort(key=lambda s: s[0])
        out = []
        for s in spans:
            if out and s[0] <= out[-1][1] + 1e-6:
                out[-1][1] = max(out[-1][1], s[1])
                out[-1][2] = max(out[-1][2], s[2])
            else:
                out.append(list(s))
        return out

    def build(self):
        objs = []
        for (along, c), spans in sorted(self._lines().items()):
            for a, b, h, mat, label, base in self._merge(spans):
                gaps = sorted([g for g in self.gaps if g["along"] == along and
                               abs((g["z"] if along == "x" else g["x"]) - c) < 1e-6 and
                               a < (g["x"] if along == "x" else g["z"]) < b],
                              key=lambda g: g["x"] if along == "x" else g["z"])
                ext = WALL_T / 2 if along == "x" else 0
                cur = a - ext
                pieces = []
                for g in gaps:
                    m = g["x"] if along == "x" else g["z"]
                    pieces.append((cur, m - g["w"] / 2, 0, h))
                    pieces.append((m - g["w"] / 2, m + g["w"] / 2, g["h"], h))
                    cur = m + g["w"] / 2
                pieces.append((cur, b + ext, 0, h))
                for i, (p0, p1, y0, y1) in enumerate(pieces):
                    if p1 - p0 < 0.02 or y1 - y0 < 0.02:
                        continue
                    mid = (p0 + p1) / 2
                    ym = base + (y0 + y1) / 2
                    pos = [mid, ym, c] if along == "x" else [c, ym, mid]
                    scale = [p1 - p0, y1 - y0, WALL_T] if along == "x" else [WALL_T, y1 - y0, p1 - p0]
                    objs.append(self._box("W_%s_%d" % (label, i), pos, scale, mat))
        for r in self.rooms:
            objs.append(self._room(r))
        return objs

    def _room(self, r):
        # A room instance for its floor and ceiling (and so that tools know it as a room); its own walls stay
        # hidden, the shared lines above stand for them. Floor and ceiling reach the wall centre lines exactly.
        w, d = r["x1"] - r["x0"], r["z1"] - r["z0"]
        cx, cz = (r["x0"] + r["x1"]) / 2, (r["z0"] + r["z1"]) / 2
        ov = {}
        for part, mat in (("Floor", r["floor"]), ("Ceiling", r["ceiling"])):
            y = -0.1 / r["h"] if part == "Floor" else 1 + 0.1 / r["h"]
            ov[part] = {"scale": [1, round(0.2 / r["h"], 6), 1], "position": [0, round(y, 6), 0]}
            if mat:
                ov[part]["components"] = {"mesh": dict(mat)}
        for side in ("WallNorth", "WallSouth", "WallWest", "WallEast"):
            ov[side] = {"active": False}
        return {"prefab": "rooms/room", "name": self._unique(r["name"]), "position": [r2(cx), r2(r["y0"]), r2(cz)],
                "scale": [r2(w), r2(r["h"]), r2(d)], "overrides": ov}

    def _box(self, name, pos, scale, mat):
        o = {"prefab": "wall", "name": self._unique(name), "position": [r2(v) for v in pos],
             "scale": [r2(v) for v in scale]}
        if mat:
            o["components"] = {"mesh": dict(mat)}
        return o

    def _unique(self, name):
        base, i = name, 2
        while name in self.names or name in self.keep:
            name = "%s%d" % (base, i)
            i += 1
        self.names.add(name)
        return name

    # ---- dressing -------------------------------------------------------
    def add(self, o):
        o["name"] = self._unique(o["name"])
        self.extra.append(o)
        return o

    def prop(self, kind, name, x, z, yaw=0, y=0.0, **extra):
        o = {"prefab": "props/" + kind, "name": name, "position": [r2(x), r2(y), r2(z)]}
        if yaw:
            o["rotation"] = [0, yaw, 0]
        o.update(extra)
        return self.add(o)

    def block(self, name, pos, size, mat, collider=True, yaw=0, hung=False):
        o = {"name": name, "position": [r2(v) for v in pos],
             "components": {"mesh": dict(mat, size=[r2(v) for v in size])}}
        if collider:
            o["components"]["box_collider"] = {"halfExtents": [r2(v / 2) for v in size]}
        if yaw:
            o["rotation"] = [0, yaw, 0]
        if hung:
            o["hung"] = True
        return self.add(o)

    def hang(self, *names):
        """Marks kept objects as hanging from a wall or the ceiling (hint marks, nailed planks, stars)."""
        for n in names:
            self.by_name[n]["hung"] = True

    def lamp(self, name, x, y, z, colour=(1.0, 0.8, 0.55), intensity=1.0, rng=7, flicker=0.1):
        return self.add({"name": name, "position": [r2(x), r2(y), r2(z)], "components": {
            "light": {"type": "Point", "colour": list(colour), "intensity": intensity, "range": rng,
                      "flicker": flicker}}})

    def hanging_lamp(self, name, x, z, top, colour=(1.0, 0.8, 0.55), intensity=0.9, rng=8, swing=9, period=4.4):
        bulb = [r2(min(1.0, c * 0.8 + 0.2)) for c in colour]
        return self.add({"name": name, "position": [r2(x), r2(top), r2(z)], "hung": True, "components": {"clip_player": {
            "playOnCreate": "Swing", "clips": [{"name": "Swing", "length": period, "loop": True, "tracks": [
                {"path": "", "property": "rotation", "keys": [
                    {"time": 0, "value": [0, 0, -swing]}, {"time": period / 2, "value": [0, 0, swing]},
                    {"time": period, "value": [0, 0, -swing]}]}]}]}},
            "children": [
                {"name": "Chain", "position": [0, -0.3, 0], "components": {"mesh": {
                    "primitive": "Box", "size": [0.02, 0.6, 0.02], "colour": [0.15, 0.15, 0.15]}}},
                {"name": "Bulb", "position": [0, -0.65, 0], "components": {
                    "mesh": {"primitive": "Sphere", "size": [0.14, 0.14, 0.14], "colour": [1, 0.9, 0.7],
                             "emissive": [r2(c * 0.8) for c in bulb]},
                    "light": {"type": "Point", "colour": list(colour), "intensity": intensity, "range": rng,
                              "flicker": 0.08}}}]})

    def mark(self, name, x, y, z):
        return self.add({"name": name, "position": [r2(x), r2(y), r2(z)], "active": False, "components": {"mesh": {
            "primitive": "Sphere", "size": [0.09, 0.09, 0.09], "colour": [0.3, 0.9, 0.4],
            "emissive": [0.24, 0.72, 0.32]}}})

    # ---- out ------------------------------------------------------------
    def save(self):
        kept = [self.by_name[n] for n in self.keep]
        self.data["objects"] = kept + self.build() + self.extra
        with open(self.path, "w") as f:
            f.write(dumps(self.data) + "\n")


def _inline(v):
    return json.dumps(v, separators=(", ", ": "))


def dumps(v, indent=0, width=118):
    pad = "  " * indent
    flat = _inline(v)
    if len(flat) + len(pad) <= width or not isinstance(v, (dict, list)):
        return flat
    inner = "  " * (indent + 1)
    if isinstance(v, list):
        return "[\n" + ",\n".join(inner + dumps(x, indent + 1, width) for x in v) + "\n" + pad + "]"
    items = [inner + json.dumps(k) + ": " + dumps(x, indent + 1, width) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"
