"""Checks on the generated models that the eye would miss until a face vanished in the game:
every triangle winds the way its normals point (back faces are culled), and every file is a glTF
binary whose chunks and accessors add up."""

import json
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import geom as g  # noqa: E402
import kit  # noqa: E402
import make  # noqa: E402


def wrong_way(part):
    bad = 0
    for t in range(0, len(part.idx), 3):
        a, b, c = (part.idx[t + k] for k in range(3))
        pa, pb, pc = (tuple(part.pos[i * 3:i * 3 + 3]) for i in (a, b, c))
        geo = g.v_cross(g.v_sub(pb, pa), g.v_sub(pc, pa))
        if g.v_len(geo) < 1e-10:
            continue
        n = (0.0, 0.0, 0.0)
        for i in (a, b, c):
            n = g.v_add(n, tuple(part.nrm[i * 3:i * 3 + 3]))
        if g.v_dot(geo, n) < 0:
            bad += 1
    return bad


class Models(unittest.TestCase):
    def test_faces_wind_with_their_normals(self):
        for name, m in sorted(kit.Model.registry.items()):
            mesh, mats = m.build()
            for mname, part in mesh.parts.items():
                if mats[mname].get("doubleSided"):
                    continue
                with self.subTest(model=name, part=mname):
                    self.assertEqual(wrong_way(part), 0)

    def test_shapes_wind_outward(self):
        # the builders' own orientation, under a mirroring transform too
        cases = {
            "box": lambda p, xf: g.box(p, (1, 2, 3), xf=xf),
            "rounded box": lambda p, xf: g.rounded_box(p, (1, 2, 3), 0.2, xf=xf),
            "lathe": lambda p, xf: g.lathe(p, [(0, 0), (0.3, 0), (0.4, 0.5), (0.2, 1), (0, 1)], 8, xf),
            "ellipsoid": lambda p, xf: g.ellipsoid(p, (1, 2, 1), xf=xf),
            "tube": lambda p, xf: g.tube(p, [(0, 0, 0), (0, 1, 0), (1, 2, 0)], 0.1, xf=xf),
            "extrude": lambda p, xf: g.extrude(p, [(0, 0), (1, 0), (1, 1), (0, 1)], 0.2, xf),
        }
        for name, build in cases.items():
            for xf in (g.IDENTITY, g.chain(g.rot_x(30), g.scale(1, -1, 2))):
                with self.subTest(shape=name, mirrored=xf is not g.IDENTITY):
                    p = g.Part(4)
                    build(p, xf)
                    self.assertGreater(len(p.idx), 0)
                    self.assertEqual(wrong_way(p), 0)
                    # outward: normals point away from the shape's centre on the whole
                    cnt = [sum(p.pos[k::3]) / p.count() for k in range(3)]
                    away = sum(g.v_dot(tuple(p.nrm[i * 3:i * 3 + 3]),
                                       g.v_sub(tuple(p.pos[i * 3:i * 3 + 3]), tuple(cnt))) for i in range(p.count()))
                    self.assertGreater(away, 0)

    def test_files_are_glb_that_add_up(self):
        with tempfile.TemporaryDirectory() as out:
            for name in ("hand", "cobweb", "door"):
                path, _ = make.build(name, out)
                data = open(path, "rb").read()
                magic, version, total = struct.unpack_from("<III", data, 0)
                self.assertEqual((magic, version, total), (0x46546C67, 2, len(data)))
                jlen, jtype = struct.unpack_from("<II", data, 12)
                doc = json.loads(data[20:20 + jlen])
                blen, btype = struct.unpack_from("<II", data, 20 + jlen)
                self.assertEqual((jtype, btype), (0x4E4F534A, 0x004E4942))
                self.assertEqual(doc["buffers"][0]["byteLength"], blen)
                for view in doc["bufferViews"]:
                    self.assertLessEqual(view["byteOffset"] + view["byteLength"], blen)
                sizes = {"SCALAR": 1, "VEC2": 2, "VEC3": 3}
                comp = {5126: 4, 5123: 2, 5125: 4}
                for acc in doc["accessors"]:
                    view = doc["bufferViews"][acc["bufferView"]]
                    self.assertEqual(acc["count"] * sizes[acc["type"]] * comp[acc["componentType"]], view["byteLength"])
                for img in doc.get("images", []):
                    view = doc["bufferViews"][img["bufferView"]]
                    start = 28 + jlen + view["byteOffset"]
                    self.assertEqual(data[start:start + 8], b"\x89PNG\r\n\x1a\n")
                names = [m["name"] for m in doc["materials"]]
                if name == "hand":
                    self.assertEqual(names[:5], ["skin1", "skin2", "skin3", "skin4", "skin5"])
                if name == "cobweb":
                    self.assertEqual(doc["materials"][0].get("alphaMode"), "MASK")


if __name__ == "__main__":
    unittest.main()
