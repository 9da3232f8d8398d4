#!/usr/bin/env bash
# Builds the browser page (build/web/gloam.html, .js, .wasm and the content's packs, with
# content-named and precompressed copies, manifest and service worker for serving) from a
# fresh machine: Debian's Emscripten and sources of the third-party libraries, nothing from elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
# Debian's brotli, where the archive has it, adds .br beside the .gz the build writes.
if ! command -v brotli >/dev/null && apt-cache show brotli >/dev/null 2>&1; then
  apt-get install -y -q --no-install-recommends brotli >/dev/null || echo "build-web: no brotli; .gz only" >&2
fi
export NODE_PATH=/usr/share/nodejs
# GLOAM_WEB_TEST_HOOK=1: the test build, with the browser tests' hook; without it the page
# carries none (a player's build).
hook=OFF
[ "${GLOAM_WEB_TEST_HOOK:-0}" = 1 ] && hook=ON
cmake --preset web -DGLOAM_WEB_TEST_HOOK="$hook" >/dev/null
cmake --build --preset web -j "${GLOAM_JOBS:-$(nproc)}"
