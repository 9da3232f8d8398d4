#!/usr/bin/env bash
# Sets up this machine, builds Gloam and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target gloam
exec ./build/release/apps/gloam/gloam "$@"
