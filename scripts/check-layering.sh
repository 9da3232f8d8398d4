#!/usr/bin/env bash
# The game's scripts see only the platform headers and each other: compiles
# every src/game file against an include root holding copies of platform/ and
# game/ alone, so an include of the engine or a backend fails.
# usage: scripts/check-layering.sh [compiler] [work dir]
set -euo pipefail
cxx="${1:-c++}"
src="$(cd "$(dirname "$0")/../src" && pwd)"
root="${2:-$(mktemp -d)}"
rm -rf "$root/platform" "$root/game"
mkdir -p "$root"
cp -r "$src/platform" "$src/game" "$root/"
cd "$root"
find game -name '*.cpp' -print0 |
  xargs -0 -P "$(nproc)" -n 1 "$cxx" -std=c++20 -fsyntax-only -I "$root"
echo "check-layering: src/game includes only platform/ and game/"
