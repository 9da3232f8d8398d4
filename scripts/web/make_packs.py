#!/usr/bin/env python3
"""Splits the page's content into packs fetched as they are needed: one for the menu (what the
menu scene needs and the files read at start-up), one per level (what only that level needs),
a file several levels share in the first of them, and a common pack with every file no scene
names (the game's code may ask for it by name: footsteps, stings), which every level needs.

What a scene needs is found by reading it: its prefabs (and theirs), and every text value that
names a content file, by its path or by its name (models, textures, sounds), and inside a glTF
model the files its images and buffers name. Whatever files are added to the content folders
are picked up the same way.

A pack is a little-endian u32 header length, a JSON header ([{"path", "size"}] in the page's
file system), then the files' bytes one after another."""
import argparse
import hashlib
import json
import os
import struct
import sys

# Folders of the content whose files are found by their text references (not by being read
# at start-up, nor being scenes).
SKIP_DIRS = {"scenes", "prefabs"}
WALK_DIRS = {"walkthroughs"}  # tools' data: no scene names them; kept with the common files


class Content:
    def __init__(self, data, sounds, fonts, fonts_at):
        self.data = os.path.abspath(data)
        self.by_rel = {}    # path in the content folder -> (source file, page path)
        self.by_name = {}   # file name, and name without its extension -> [rel]
        self.sounds = {}    # clip name -> (source, page path)
        for root, _, names in os.walk(self.data):
            for n in sorted(names):
                src = os.path.join(root, n)
                rel = os.path.relpath(src, self.data).replace(os.sep, "/")
                self.by_rel[rel] = (src, "/data/" + rel)
                top = rel.split("/", 1)[0] if "/" in rel else ""
                if top and top not in SKIP_DIRS:
                    for key in (n, os.path.splitext(n)[0]):
                        self.by_name.setdefault(key, []).append(rel)
        if sounds and os.path.isdir(sounds):
            for n in sorted(os.listdir(sounds)):
                stem, ext = os.path.splitext(n)
                if ext in (".wav", ".ogg"):
                    self.sounds[stem] = (os.path.join(sounds, n), "/sounds/" + n)
        # page path -> source file, for each font the page loads at start
        self.fonts = dict(zip(fonts_at, fonts))

    def startup_files(self):
        """Read before any scene: the scene list, captions, settings: every top-level file."""
        keys = {rel for rel in self.by_rel if "/" not in rel}
        keys.add("scenes/index.json")
        return {("data", k) for k in keys if k in self.by_rel}

    def closure(self, scene_rel):
        """Every content file and clip a scene needs, as ("data", rel) and ("sound", name)."""
        need, todo = set(), [("data", scene_rel)]
        while todo:
            item = todo.pop()
            if item in need:
                continue
            kind, key = item
            if kind == "sound":
                need.add(item)
                continue
            if key not in self.by_rel:
                continue
            need.add(item)
            for ref in self.references(key):
                todo.append(ref)
        return need

    def references(self, rel):
        src = self.by_rel[rel][0]
        base = os.path.dirname(rel)
        if rel.endswith(".json") or rel.endswith(".gltf"):
            try:
                with open(src, encoding="utf-8") as f:
                    doc = json.load(f)
            except (OSError, ValueError):
                return []
        elif rel.endswith(".glb"):
            doc = read_glb_json(src)
            if doc is None:
                return []
        else:
            return []
        out = []
        for key, text in strings(doc):
            if key == "prefab":
                out.append(("data", f"prefabs/{text}.json"))
                continue
            out.extend(self.named(text, base))
        return out

    def named(self, text, base):
        if not text or len(text) > 200:
            return []
        found = []
        for rel in (text, f"{base}/{text}" if base else text):
            rel = os.path.normpath(rel).replace(os.sep, "/")
            if rel in self.by_rel:
                found.append(("data", rel))
        for rel in self.by_name.get(text, []):
            found.append(("data", rel))
        # A painted material is named alone; its maps are textures/<name>_<map>.png.
        for suffix in ("albedo", "normal", "roughness"):
            for rel in self.by_name.get(f"{text}_{suffix}", []):
                found.append(("data", rel))
        if text in self.sounds:
            found.append(("sound", text))
        return found

    def page_file(self, item):
        kind, key = item
        if kind == "sound":
            return self.sounds[key]
        if kind == "font":
            return (self.fonts[key], key)
        return self.by_rel[key]


def strings(doc, key=None):
    """(the key it sits under, text) for every text value in a JSON document."""
    if isinstance(doc, dict):
        for k, v in doc.items():
            yield from strings(v, k)
    elif isinstance(doc, list):
        for v in doc:
            yield from strings(v, key)
    elif isinstance(doc, str):
        yield key, doc


def read_glb_json(path):
    try:
        with open(path, "rb") as f:
            head = f.read(20)
            if len(head) < 20 or head[:4] != b"glTF":
                return None
            n, kind = struct.unpack("<I4s", head[12:20])
            if kind != b"JSON":
                return None
            return json.loads(f.read(n).decode("utf-8"))
    except (OSError, ValueError, UnicodeDecodeError):
        return None


def scene_list(content):
    with open(content.by_rel["scenes/index.json"][0], encoding="utf-8") as f:
        return sorted((int(s["index"]), "scenes/" + s["file"]) for s in json.load(f)["scenes"])


def plan(content):
    """pack name -> set of items, and build index -> the packs it needs (in load order).

    A file several levels share goes into the pack of the first of them, which the later ones
    then need too: played in order, it is there already."""
    scenes = scene_list(content)
    menu_index = scenes[0][0]
    packs = {"menu": content.startup_files() | content.closure(scenes[0][1])
                      | {("font", at) for at in content.fonts}}
    needs = {i: content.closure(rel) - packs["menu"] for i, rel in scenes[1:]}
    home = {}  # item -> the pack it is in
    for i, items in needs.items():  # in build index order
        for item in items:
            home.setdefault(item, f"scene{i}")
    everything = {("data", rel) for rel in content.by_rel} | {("sound", s) for s in content.sounds}
    packs["common"] = everything - packs["menu"] - set(home)
    for item, name in home.items():
        packs.setdefault(name, set()).add(item)
    scene_packs = {menu_index: ["menu"]}
    for i, items in needs.items():
        own = sorted({home[item] for item in items}, key=lambda n: int(n[5:]))
        scene_packs[i] = ["menu", "common", *own]
    return packs, scene_packs


def write_pack(content, items, out_path):
    files = sorted({content.page_file(item) for item in items}, key=lambda f: f[1])
    header = []
    blobs = []
    for src, at in files:
        with open(src, "rb") as f:
            blob = f.read()
        header.append({"path": at, "size": len(blob)})
        blobs.append(blob)
    head = json.dumps(header, separators=(",", ":")).encode("utf-8")
    body = struct.pack("<I", len(head)) + head + b"".join(blobs)
    with open(out_path, "wb") as f:
        f.write(body)
    return len(body)


def write_packs(content, out):
    """Writes the content-named packs into `out`; their listing for the page."""
    packs, scene_packs = plan(content)
    listing = {}
    for name, items in sorted(packs.items()):
        tmp = os.path.join(out, f"{name}.pack")
        size = write_pack(content, items, tmp)
        with open(tmp, "rb") as f:
            h = hashlib.sha256(f.read()).hexdigest()[:10]
        named = f"gloam-{name}.{h}.pack"
        os.replace(tmp, os.path.join(out, named))
        listing[name] = {"file": named, "bytes": size}
    return {"packs": listing, "scenes": {str(k): v for k, v in sorted(scene_packs.items())}}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--data", required=True)
    ap.add_argument("--sounds", required=True)
    ap.add_argument("--font", action="append", required=True, help="a font file (repeatable)")
    ap.add_argument("--font-at", action="append", required=True,
                    help="that font's path in the page, in the same order")
    ap.add_argument("--out", required=True, help="folder the packs are written into")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    listing = write_packs(Content(a.data, a.sounds, a.font, a.font_at), a.out)
    for name, p in sorted(listing["packs"].items()):
        print(f"{p['file']}: {p['bytes']} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
