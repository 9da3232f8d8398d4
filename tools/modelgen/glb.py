"""Writes a glTF 2.0 binary: one node, one mesh with a primitive per material, textures embedded as PNG."""

import json
import struct

FLOAT, UINT16, UINT32 = 5126, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


class _Bin:
    def __init__(self):
        self.data = bytearray()
        self.views = []

    def add(self, blob, target=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(blob)}
        if target:
            view["target"] = target
        self.data += blob
        self.views.append(view)
        return len(self.views) - 1


def _minmax(vals, n):
    mins = [min(vals[i::n]) for i in range(n)]
    maxs = [max(vals[i::n]) for i in range(n)]
    return mins, maxs


def write(path, name, parts, materials, images):
    """parts: [(material name, positions, normals, uvs, indices)], flat float lists.
    materials: ordered {name: dict}; images: {key: png bytes} referenced by the materials."""
    b = _Bin()
    doc = {"asset": {"version": "2.0", "generator": "gloam modelgen"}, "scene": 0,
           "scenes": [{"nodes": [0]}], "nodes": [{"name": name, "mesh": 0}],
           "accessors": [], "bufferViews": b.views, "buffers": [], "materials": [], "meshes": []}
    image_index = {}
    if images:
        doc["images"], doc["textures"] = [], []
        doc["samplers"] = [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}]
        for key in sorted(images):
            view = b.add(images[key])
            image_index[key] = len(doc["images"])
            doc["images"].append({"name": key, "bufferView": view, "mimeType": "image/png"})
            doc["textures"].append({"sampler": 0, "source": image_index[key]})

    def tex(key):
        return {"index": image_index[key]}

    mat_index = {}
    for mname, m in materials.items():
        pbr = {"baseColorFactor": list(m.get("base", (1, 1, 1, 1))),
               "metallicFactor": m.get("metal", 0.0), "roughnessFactor": m.get("rough", 0.8)}
        if m.get("tex"):
            pbr["baseColorTexture"] = tex(m["tex"])
        if m.get("mr"):
            pbr["metallicRoughnessTexture"] = tex(m["mr"])
        out = {"name": mname, "pbrMetallicRoughness": pbr}
        if m.get("normal"):
            out["normalTexture"] = tex(m["normal"])
        if m.get("emissive"):
            out["emissiveFactor"] = list(m["emissive"])
        if m.get("emissiveTex"):
            out["emissiveTexture"] = tex(m["emissiveTex"])
        if m.get("cutoff") is not None:
            out["alphaMode"] = "MASK"
            out["alphaCutoff"] = m["cutoff"]
        if m.get("doubleSided"):
            out["doubleSided"] = True
        mat_index[mname] = len(doc["materials"])
        doc["materials"].append(out)

    def accessor(vals, n, kind, target, comp=FLOAT):
        if comp == FLOAT:
            blob = struct.pack("<%df" % len(vals), *vals)
        elif comp == UINT16:
            blob = struct.pack("<%dH" % len(vals), *vals)
        else:
            blob = struct.pack("<%dI" % len(vals), *vals)
        acc = {"bufferView": b.add(blob, target), "componentType": comp, "count": len(vals) // n, "type": kind}
        if kind == "VEC3" and comp == FLOAT:
            acc["min"], acc["max"] = _minmax(vals, 3)
        doc["accessors"].append(acc)
        return len(doc["accessors"]) - 1

    prims = []
    for mname, pos, nrm, uv, idx in parts:
        if not idx:
            continue
        attrs = {"POSITION": accessor(pos, 3, "VEC3", ARRAY_BUFFER),
                 "NORMAL": accessor(nrm, 3, "VEC3", ARRAY_BUFFER),
                 "TEXCOORD_0": accessor(uv, 2, "VEC2", ARRAY_BUFFER)}
        comp = UINT16 if len(pos) // 3 < 65536 else UINT32
        prims.append({"attributes": attrs, "indices": accessor(idx, 1, "SCALAR", ELEMENT_ARRAY_BUFFER, comp),
                      "material": mat_index[mname]})
    doc["meshes"].append({"name": name, "primitives": prims})
    while len(b.data) % 4:
        b.data.append(0)
    doc["buffers"].append({"byteLength": len(b.data)})
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    while len(text) % 4:
        text += b" "
    total = 12 + 8 + len(text) + 8 + len(b.data)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total))
        f.write(struct.pack("<II", len(text), 0x4E4F534A) + text)
        f.write(struct.pack("<II", len(b.data), 0x004E4942) + bytes(b.data))
