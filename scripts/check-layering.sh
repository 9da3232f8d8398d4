#!/usr/bin/env bash
# Each layer of src/ sees only the layers below it:
#   platform/  itself alone          engine/   platform/, engine/
#   game/      platform/, game/      backend/  platform/, engine/, backend/
# (the apps may use every layer). Two checks: every quoted include of every
# file (headers and the browser's files too) names an allowed layer or a file
# beside it; and every compiled source of a layer builds, with the flags of the
# build's compile database, against an include root holding copies of its
# allowed layers alone, so an include that slips past the first still fails.
# usage: scripts/check-layering.sh [build dir] [work dir]
set -euo pipefail
src="$(cd "$(dirname "$0")/../src" && pwd)"
build="$(cd "${1:-$src/../build/debug}" && pwd)"
work="${2:-$(mktemp -d)}"
mkdir -p "$work"
exec python3 - "$src" "$build" "$work" <<'EOF'
import json, os, re, shlex, shutil, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

src, build, work = sys.argv[1:4]
allowed = {
    "platform": {"platform"},
    "engine": {"platform", "engine"},
    "game": {"platform", "game"},
    "backend": {"platform", "engine", "backend"},
}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
problems = []

# 1. The includes as written.
for layer, ok in allowed.items():
    for dirpath, _, names in os.walk(os.path.join(src, layer)):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8") as f:
                for target in include.findall(f.read()):
                    top = target.split("/", 1)[0]
                    beside = os.path.exists(os.path.join(dirpath, target))
                    if ("/" in target and top not in ok) or ("/" not in target and not beside):
                        problems.append(f"{os.path.relpath(path, src)}: includes \"{target}\"")

# 2. Each layer's sources compiled against its allowed layers alone.
with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
    database = json.load(f)
jobs = []
for layer, ok in allowed.items():
    root = os.path.join(work, layer)
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    for dep in ok:
        shutil.copytree(os.path.join(src, dep), os.path.join(root, dep))
    prefix = os.path.join(src, layer) + os.sep
    for entry in database:
        if not entry["file"].startswith(prefix):
            continue
        args = shlex.split(entry["command"])
        out, skip = [], False
        for a in args:
            if skip:
                skip = False
                continue
            if a in ("-o", "-c", "-MF", "-MT", "-MQ"):
                skip = True
                continue
            if a in ("-MD", "-MMD") or a == entry["file"]:
                continue
            if a.startswith("-I"):
                continue  # only the layer's own root below
            out.append(a)
        copy = os.path.join(root, os.path.relpath(entry["file"], src))
        jobs.append((entry["directory"], out + ["-I", root, "-fsyntax-only", copy], layer))

def run(job):
    cwd, cmd, layer = job
    r = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True)
    return None if r.returncode == 0 else f"[{layer}] " + (r.stderr.strip().splitlines() or ["?"])[0]

with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
    problems += [p for p in pool.map(run, jobs) if p]

if problems:
    print("check-layering: a layer reaches above itself:", file=sys.stderr)
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"check-layering: {len(jobs)} sources; platform, engine, game and backend include only what lies below")
EOF
