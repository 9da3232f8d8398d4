#!/usr/bin/env python3
"""Readies the linked page for serving: content-named copies of its script and wasm and the
content's packs (cached for good by browsers, since a new build gets new names), the page
pointed at them, the web app manifest, the icon, the service worker that keeps the game for
offline play, and precompressed .gz (and .br with Debian's brotli) beside every file served."""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

import make_packs

NAMED = ("gloam.js", "gloam.wasm")
HASHED = re.compile(r"^gloam(-[a-z0-9]+)?\.[0-9a-f]{10}\.(js|wasm|data|pack)$")


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()[:10]


def compress(path):
    with open(path, "rb") as f:
        raw = f.read()
    with open(path + ".gz", "wb") as out:
        # No name or time in the header: the same build gives the same bytes.
        with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as z:
            z.write(raw)
    if shutil.which("brotli"):
        subprocess.run(["brotli", "-f", "-q", "11", "-o", path + ".br", path], check=True)
    elif os.path.exists(path + ".br"):
        os.remove(path + ".br")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--dir", required=True)
    ap.add_argument("--icon", required=True)
    ap.add_argument("--data", required=True, help="the content folder")
    ap.add_argument("--sounds", required=True, help="the generated clips")
    ap.add_argument("--font", action="append", required=True, help="a font file (repeatable)")
    ap.add_argument("--font-at", action="append", required=True,
                    help="that font's path in the page, in the same order")
    a = ap.parse_args()
    d = a.dir
    for name in os.listdir(d):
        if HASHED.match(name) or HASHED.match(name.rsplit(".", 1)[0]):
            os.remove(os.path.join(d, name))
    files = {}
    for name in NAMED:
        stem, ext = name.split(".")
        named = f"{stem}.{digest(os.path.join(d, name))}.{ext}"
        shutil.copyfile(os.path.join(d, name), os.path.join(d, named))
        files[name] = named
    content = make_packs.Content(a.data, a.sounds, a.font, a.font_at)
    packs = make_packs.write_packs(content, d)
    pack_files = [p["file"] for p in packs["packs"].values()]
    build = hashlib.sha256("".join(sorted([*files.values(), *pack_files])).encode()).hexdigest()[:10]

    # The served page loads the named copies; gloam.html stays as linked for local runs.
    with open(os.path.join(d, "gloam.html"), encoding="utf-8") as f:
        page = f.read()
    page = page.replace('src="gloam.js"', f'src="{files["gloam.js"]}"')
    page = page.replace("/*GLOAM_FILES*/{}", json.dumps(files))
    page = page.replace("/*GLOAM_BUILD*/''", json.dumps(build))
    page = page.replace("/*GLOAM_PACKS*/{}", json.dumps(packs, separators=(",", ":")))
    with open(os.path.join(d, "gloam.html"), "w", encoding="utf-8") as f:
        f.write(page)

    shutil.copyfile(a.icon, os.path.join(d, "gloam.svg"))
    manifest = {
        "name": "Gloam",
        "short_name": "Gloam",
        "description": "A first-person horror escape game.",
        "start_url": "gloam.html",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#000000",
        "theme_color": "#000000",
        "icons": [{"src": "gloam.svg", "sizes": "any", "type": "image/svg+xml",
                   "purpose": "any"}],
    }
    with open(os.path.join(d, "gloam.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)

    # Kept when the worker installs: what the menu needs. The levels' packs are kept as the
    # game fetches them.
    kept = ["gloam.html", "gloam.webmanifest", "gloam.svg", *files.values(),
            packs["packs"]["menu"]["file"]]
    template = os.path.join(os.path.dirname(os.path.abspath(__file__)), "service_worker.js")
    with open(template, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("'@BUILD@'", json.dumps(build)).replace("['@FILES@']",
                                                                   json.dumps(kept))
    with open(os.path.join(d, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    for name in sorted({*kept, *pack_files, "sw.js"}):
        compress(os.path.join(d, name))
    print(f"web page: build {build}, " + ", ".join(files.values()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
