"""Writes every model of the house as a .glb: python3 tools/modelgen/make.py OUT_DIR [name ...]."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import glb  # noqa: E402
import kit  # noqa: E402
import furniture  # noqa: E402,F401
import figures  # noqa: E402,F401
import pickups  # noqa: E402,F401
import fixtures  # noqa: E402,F401


def to_gltf(part):
    """Models are written in the game's space (left-handed: +x right, +y up, front +z); glTF's is
    right-handed, and the game reads a file by mirroring x, so the file gets x mirrored here."""
    pos = list(part.pos)
    nrm = list(part.nrm)
    for i in range(0, len(pos), 3):
        pos[i] = -pos[i] + 0.0  # no negative zeros
        nrm[i] = -nrm[i] + 0.0
    idx = list(part.idx)
    for t in range(0, len(idx), 3):
        idx[t + 1], idx[t + 2] = idx[t + 2], idx[t + 1]  # a mirror turns the winding over
    return pos, nrm, list(part.uv), idx


def build(name, out_dir):
    m = kit.Model.registry[name]
    mesh, materials = m.build()
    used = {k for mat in materials.values() for k in (mat.get("tex"), mat.get("normal"), mat.get("mr"),
                                                       mat.get("emissiveTex")) if k}
    images = {k: kit.texture(k) for k in used}
    parts = [(mname,) + to_gltf(p) for mname, p in mesh.parts.items()]
    missing = [p[0] for p in parts if p[0] not in materials]
    if missing:
        raise SystemExit("%s: parts without a material: %s" % (name, missing))
    path = os.path.join(out_dir, name + ".glb")
    glb.write(path, name, parts, materials, images)
    return path, mesh.vertex_count()


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if argv[1] == "--list":
        for name in sorted(kit.Model.registry):
            print("%s\t%s" % (name, kit.Model.registry[name].about))
        return 0
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    names = argv[2:] or sorted(kit.Model.registry)
    for name in names:
        path, verts = build(name, out_dir)
        print("%-18s %6d vertices %7d bytes" % (name, verts, os.path.getsize(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
