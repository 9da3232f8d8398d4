#!/usr/bin/env bash
# Sets up this machine, builds Gloam and runs every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
preset="${GLOAM_PRESET:-debug}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
bash scripts/check-tidy.sh "build/$preset"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
ctest --preset "$preset" -j "$(nproc)"
# Every shipped level finished through the player's controls, both runs; and
# a recorded run played back exactly.
gloam="build/$preset/apps/gloam/gloam"
"$gloam" --replay tests/recordings/level1.gloamrec --verify
"$gloam" walkthrough all
# The class list of docs/levels.md follows the scene files.
GLOAM="$gloam" python3 scripts/levels-by-class.py --check
# Once more as one process: class-wide values must not leak between tests.
one="build/$preset/one-process.log"
rc=0
"build/$preset/tests/gloam_tests" --gtest_brief=1 >"$one" 2>&1 || rc=$?
tail -n 30 "$one"
# The browser build, played through touch in headless Chromium.
if [ "${GLOAM_WEB_TEST:-1}" = 1 ]; then
  bash tests/web/run.sh
fi
# The fault campaign's short run under the sanitizers: its tests, then every
# file reader fuzzed for a minute, in parallel.
bash scripts/faults.sh
bash scripts/fuzz.sh
passed=$(grep -oP '^\[  PASSED  \] \K[0-9]+' "$one" || echo 0)
failed=$(grep -oP '^\[  FAILED  \] \K[0-9]+(?= tests?, listed)' "$one" || echo 0)
echo "one-process: $passed passed, $failed failed"
exit "$rc"
