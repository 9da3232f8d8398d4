#!/usr/bin/env bash
# Sets up this machine, builds Gloam and runs every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
preset="${GLOAM_PRESET:-debug}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
ctest --preset "$preset" -j "$(nproc)"
# The browser build, played through touch in headless Chromium.
if [ "${GLOAM_WEB_TEST:-1}" = 1 ]; then
  bash tests/web/run.sh
fi
