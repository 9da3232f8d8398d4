#!/usr/bin/env bash
# Builds the browser page (build/web/gloam.html, .js, .wasm, .data, with content-named and
# precompressed copies, manifest and service worker for serving) from a fresh machine:
# Debian's Emscripten and sources of the third-party libraries, nothing from elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
# Debian's brotli, where the archive has it, adds .br beside the .gz the build writes.
if ! command -v brotli >/dev/null && apt-cache show brotli >/dev/null 2>&1; then
  apt-get install -y -q --no-install-recommends brotli >/dev/null || echo "build-web: no brotli; .gz only" >&2
fi
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "${GLOAM_JOBS:-$(nproc)}"
