#!/usr/bin/env python3
"""Writes the model fuzzer's seeds into fuzz/corpus/model: small glTF binary
files that reach every part of the reader (a textured, normal-mapped cut-out
quad under a transformed node; an indexless strip with no normals; a mesh with
byte indices and normalised texture coordinates)."""
import json
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "model")


def png(w, h, rgba):
    rows = b"".join(b"\0" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Glb:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0"}, "bufferViews": [], "accessors": []}

    def view(self, data):
        while len(self.bin) % 4:
            self.bin += b"\0"
        self.doc["bufferViews"].append({"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)})
        self.bin += data
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, fmt, values, comps, kind, ctype, normalized=False):
        data = struct.pack("<%d%s" % (len(values), fmt), *values)
        a = {"bufferView": self.view(data), "componentType": ctype, "count": len(values) // comps, "type": kind}
        if normalized:
            a["normalized"] = True
        self.doc["accessors"].append(a)
        return len(self.doc["accessors"]) - 1

    def write(self, name):
        while len(self.bin) % 4:
            self.bin += b"\0"
        self.doc["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(self.doc, separators=(",", ":")).encode()
        while len(text) % 4:
            text += b" "
        body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(self.bin), 0x004E4942) + self.bin
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(b"glTF" + struct.pack("<II", 2, 12 + len(body)) + body)


def quad():
    g = Glb()
    pos = g.accessor("f", [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0], 3, "VEC3", 5126)
    nor = g.accessor("f", [0, 0, 1] * 4, 3, "VEC3", 5126)
    uv = g.accessor("f", [0, 1, 1, 1, 1, 0, 0, 0], 2, "VEC2", 5126)
    tan = g.accessor("f", [1, 0, 0, 1] * 4, 4, "VEC4", 5126)
    idx = g.accessor("H", [0, 1, 2, 0, 2, 3], 1, "SCALAR", 5123)
    colour = g.view(png(3, 2, [200, 40, 40, 255, 40, 200, 40, 0, 40, 40, 200, 255] * 2))
    normal = g.view(png(2, 2, [128, 128, 255, 255] * 4))
    g.doc["images"] = [{"bufferView": colour, "mimeType": "image/png"},
                       {"bufferView": normal, "mimeType": "image/png"}]
    g.doc["textures"] = [{"source": 0}, {"source": 1}]
    g.doc["materials"] = [{"name": "Web", "alphaMode": "MASK", "alphaCutoff": 0.4, "doubleSided": True,
                           "pbrMetallicRoughness": {"baseColorFactor": [1, 0.9, 0.8, 1], "roughnessFactor": 0.4,
                                                    "baseColorTexture": {"index": 0},
                                                    "metallicRoughnessTexture": {"index": 1}},
                           "normalTexture": {"index": 1, "scale": 0.5},
                           "emissiveFactor": [0.2, 0.1, 0], "emissiveTexture": {"index": 0}}]
    g.doc["meshes"] = [{"primitives": [{"attributes": {"POSITION": pos, "NORMAL": nor, "TEXCOORD_0": uv,
                                                       "TANGENT": tan}, "indices": idx, "material": 0}]}]
    g.doc["nodes"] = [{"children": [1], "rotation": [0, 0.7071, 0, 0.7071], "scale": [2, 1, 1]},
                      {"mesh": 0, "translation": [0, 1, 0]}]
    g.doc["scenes"] = [{"nodes": [0]}]
    g.doc["scene"] = 0
    g.write("textured_quad.glb")


def strip():
    g = Glb()
    pos = g.accessor("f", [0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0], 3, "VEC3", 5126)
    g.doc["meshes"] = [{"primitives": [{"attributes": {"POSITION": pos}, "mode": 5}]}]
    g.doc["nodes"] = [{"mesh": 0, "matrix": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1]}]
    g.write("plain_strip.glb")


def small_types():
    g = Glb()
    pos = g.accessor("f", [0, 0, 0, 1, 0, 0, 0, 0, 1], 3, "VEC3", 5126)
    uv = g.accessor("B", [0, 0, 255, 0, 0, 255], 2, "VEC2", 5121, normalized=True)
    idx = g.accessor("B", [0, 2, 1], 1, "SCALAR", 5121)
    g.doc["materials"] = [{"name": "Grey", "pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.5, 0.5, 1]}}]
    g.doc["meshes"] = [{"primitives": [{"attributes": {"POSITION": pos, "TEXCOORD_0": uv}, "indices": idx,
                                        "material": 0}]}]
    g.doc["nodes"] = [{"mesh": 0}]
    g.write("byte_indices.glb")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    quad()
    strip()
    small_types()
