#!/usr/bin/env bash
# Builds the browser page (build/web/gloam.html, .js, .wasm, .data) from a fresh machine:
# Debian's Emscripten and sources of the third-party libraries, nothing from elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "${GLOAM_JOBS:-$(nproc)}"
