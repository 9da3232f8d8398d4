#!/usr/bin/env python3
"""The content's packs, planned from a small content folder: what the menu names is in the
menu's pack and nothing else is; a model's textures come with the scene that names the model
(by path or by name, and inside a .glb); a file two levels share is in the first one's pack,
which the second then needs; clips no scene names go to the common pack every level needs;
and the packs written hold the files' bytes at their page paths."""
import json
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts", "web"))
import make_packs  # noqa: E402

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as f:
        f.write(data if isinstance(data, bytes) else json.dumps(data))


def glb(doc):
    """A binary glTF holding only its JSON chunk."""
    body = json.dumps(doc).encode()
    body += b" " * (-len(body) % 4)
    return b"glTF" + struct.pack("<II", 2, 20 + len(body)) + struct.pack("<I4s", len(body),
                                                                        b"JSON") + body


def fixture(root):
    data, sounds = os.path.join(root, "data"), os.path.join(root, "sounds")
    write(data, "settings.json", {})
    write(data, "scenes/index.json", {"scenes": [{"index": 0, "file": "menu.json"},
                                                 {"index": 1, "file": "one.json"},
                                                 {"index": 2, "file": "two.json"}]})
    write(data, "scenes/menu.json", {"objects": [{"prefab": "menu_button"},
                                                 {"sound_source": {"clip": "theme"}}]})
    write(data, "prefabs/menu_button.json", {"object": {"name": "B"}})
    write(data, "scenes/one.json", {"objects": [{"prefab": "props/chair"},
                                                {"clip": "creak"}]})
    write(data, "scenes/two.json", {"objects": [{"prefab": "props/chair"},
                                                {"model": "lamp"},
                                                {"mesh": {"material": "plaster"}}]})
    write(data, "prefabs/props/chair.json", {"object": {"model": {"file": "models/chair.glb"}}})
    write(data, "models/chair.glb", glb({"images": [{"uri": "../textures/oak.png"}]}))
    write(data, "models/lamp.glb", glb({"images": [{"uri": "../textures/brass.png"}]}))
    write(data, "textures/oak.png", b"oak")
    write(data, "textures/brass.png", b"brass")
    write(data, "textures/unused.png", b"unused")
    for m in ("albedo", "normal", "roughness"):
        write(data, f"textures/plaster_{m}.png", m.encode())
    for clip in ("theme", "creak", "step_wood_1"):
        write(sounds, clip + ".wav", clip.encode())
    font = os.path.join(root, "font.ttf")
    with open(font, "wb") as f:
        f.write(b"font")
    return make_packs.Content(data, sounds, [font], ["/fonts/font.ttf"])


def main():
    with tempfile.TemporaryDirectory() as root:
        content = fixture(root)
        packs, scenes = make_packs.plan(content)
        menu = packs["menu"]
        check(("data", "scenes/menu.json") in menu and ("data", "prefabs/menu_button.json") in menu
              and ("sound", "theme") in menu and ("font", "/fonts/font.ttf") in menu
              and ("data", "settings.json") in menu and ("data", "scenes/index.json") in menu,
              f"the menu's pack holds the menu, what it names and the start-up files {sorted(menu)}")
        check(not any(k[1].startswith(("models/", "textures/", "scenes/one", "scenes/two"))
                      for k in menu), "the menu's pack holds nothing the levels alone need")
        one = packs["scene1"]
        check({("data", "prefabs/props/chair.json"), ("data", "models/chair.glb"),
               ("data", "textures/oak.png"), ("sound", "creak")} <= one,
              f"level 1's pack holds its prefab, the model it names and that model's texture "
              f"{sorted(one)}")
        two = packs["scene2"]
        check(("data", "models/lamp.glb") in two and ("data", "textures/brass.png") in two and
              ("data", "models/chair.glb") not in two and
              {("data", f"textures/plaster_{m}.png") for m in ("albedo", "normal", "roughness")}
              <= two,
              f"level 2's pack holds the model named by its name, the painted material's maps, "
              f"and not what level 1 has "
              f"{sorted(two)}")
        check(scenes[2] == ["menu", "common", "scene1", "scene2"] and scenes[0] == ["menu"],
              f"level 2 needs the pack holding what it shares with level 1 {scenes}")
        common = packs["common"]
        check(("sound", "step_wood_1") in common and ("data", "textures/unused.png") in common,
              f"what no scene names is in the common pack {sorted(common)}")
        every = set().union(*packs.values())
        check(sum(len(p) for p in packs.values()) == len(every),
              "no file is in two packs")

        out = os.path.join(root, "out")
        os.makedirs(out)
        listing = make_packs.write_packs(content, out)
        name = listing["packs"]["scene1"]["file"]
        with open(os.path.join(out, name), "rb") as f:
            blob = f.read()
        n = struct.unpack("<I", blob[:4])[0]
        files = json.loads(blob[4:4 + n])
        at, got = 4 + n, {}
        for entry in files:
            got[entry["path"]] = blob[at:at + entry["size"]]
            at += entry["size"]
        check(got.get("/data/textures/oak.png") == b"oak" and got.get("/sounds/creak.wav") ==
              b"creak" and at == len(blob),
              f"a written pack holds each file's bytes at its page path {sorted(got)}")
        check(name.startswith("gloam-scene1.") and len(name.split(".")[1]) == 10,
              f"packs are named by their content ({name})")
    print(f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
