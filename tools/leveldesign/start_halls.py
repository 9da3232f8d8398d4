"""Gives each level's first room a shape and a starting place of its own.

Many levels began in the same square hall with the player at its south end
facing the north door. This lengthens the hall southward by a depth of its
own per level (its side walls filled, whatever stood at the old south wall
carried along) and puts the player somewhere else in it, facing another way.
A hall already moved is left alone, so running it again changes nothing.
"""

import json
import os
import re
import sys

from plan import ROOT, r2

# level: (depth added to the south, player x, player z, yaw)
TABLE = {
    3: (1.5, 1.6, 3.2, 225),
    6: (2.0, 2.5, 5.0, 230),
    7: (2.5, -2.0, 4.5, 175),
    5: (3.0, -3.5, 5.5, 165),
    9: (2.0, 3.5, 4.5, 245),
    10: (4.0, -2.5, 6.5, 135),
    11: (1.0, 2.8, 3.8, 250),
    13: (2.5, 1.5, 5.8, 190),
    17: (5.0, -2.0, 7.5, 215),
    18: (1.5, 4.0, 1.0, 290),
    19: (3.5, 3.0, 6.5, 235),
    20: (2.0, -3.0, 5.0, 120),
    21: (4.5, 2.5, 7.0, 235),
    25: (1.0, -2.8, 4.0, 130),
    26: (3.0, 2.5, 5.5, 190),
    27: (5.0, 1.2, 8.2, 170),  # the south rooms' walls close its sides
}

CLOSED_SIDES = {27}

NUM = r"-?[0-9.]+(?:e-?[0-9]+)?"
VEC = r"\[\s*" + NUM + r"\s*,\s*" + NUM + r"\s*,\s*" + NUM + r"\s*\]"


def _set_after(text, anchor, key, value):
    """Replaces the first `key`: [x, y, z] after the unique `anchor`, leaving the rest of the file as it is."""
    assert text.count(anchor) == 1, anchor
    at = text.index(anchor)
    m = re.compile(r'"%s":\s*' % key + VEC).search(text, at)
    return text[:m.start()] + '"%s": %s' % (key, json.dumps(value)) + text[m.end():]


def reshape(level, add, px, pz, yaw):
    path = os.path.join(ROOT, "data", "scenes", "level%d.json" % level)
    with open(path) as f:
        text = f.read()
    data = json.loads(text)
    objs = data["objects"]
    hall = next(o for o in objs if o.get("prefab") == "rooms/room")
    w, h, d = hall["scale"]
    if hall.get("position", [0, 0, 0])[2] != 0:
        return False  # reshaped already
    south = d / 2
    ov = hall.get("overrides", {})
    assert ov.get("WallSouth", {}).get("active", True), "level %d: a doorway in the south wall" % level
    name = '"name": "%s"' % hall["name"]
    text = _set_after(text, name, "scale", [w, h, r2(d + add)])
    text = _set_after(text, name, "position", [0, 0, r2(add / 2)])
    # What stood against the old south wall goes with it.
    for o in objs:
        if o is hall or o.get("prefab", "").startswith("rooms/"):
            continue
        p = o.get("position")
        if p and abs(p[0]) <= w / 2 + 0.05 and south - 0.7 <= p[2] <= south + 0.3:
            text = _set_after(text, '"name": "%s"' % o["name"], "position", [p[0], p[1], r2(p[2] + add)])
    new = []
    # The side walls that are doorway walls stop at the old depth: fill on to the new corner.
    for side, sx in (("WallWest", -1), ("WallEast", 1)):
        if ov.get(side, {}).get("active", True) or level in CLOSED_SIDES:
            continue
        mat = ov.get(side, {}).get("components", {}).get("mesh") or ov.get("WallNorth", {}).get(
            "components", {}).get("mesh", {})
        o = {"prefab": "wall", "name": hall["name"] + side + "South",
             "position": [r2(sx * (w / 2 + 0.1)), h / 2, r2(south + (add + 0.2) / 2)],
             "scale": [0.2, h, r2(add + 0.2)]}
        if mat:
            o["components"] = {"mesh": dict(mat)}
        new.append(o)
    if add >= 2.5:
        new.append({"name": "StartLamp", "position": [r2(px * 0.5), 2.5, r2(south + add / 2)],
                    "components": {"light": {"type": "Point", "colour": [1.0, 0.78, 0.55], "intensity": 0.6,
                                             "range": 6, "flicker": 0.3}}})
    text = _set_after(text, '"name": "Player"', "position", [px, 0.95, pz])
    text = _set_after(text, '"name": "Player"', "rotation", [0, yaw, 0])
    end = text.rstrip().rindex("]")
    head = text[:end].rstrip()
    text = head + "".join(",\n    " + json.dumps(o) for o in new) + "\n  " + text[end:]
    json.loads(text)
    with open(path, "w") as f:
        f.write(text)
    return True


if __name__ == "__main__":
    for n in [int(a) for a in sys.argv[1:]] or sorted(TABLE):
        print(n, "reshaped" if reshape(n, *TABLE[n]) else "unchanged")
