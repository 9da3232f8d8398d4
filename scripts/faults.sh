#!/usr/bin/env bash
# The fault campaign's tests under AddressSanitizer and UndefinedBehaviorSanitizer:
# hostile files, the input storm (GLOAM_STORM_FRAMES per scene, 10,000 by
# default), killed writers, full disks, hostile frame lengths, missing devices.
# Run by ctest, side by side; GLOAM_JOBS bounds the build's jobs, GLOAM_TEST_JOBS the
# tests' (GLOAM_JOBS too by default).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${GLOAM_JOBS:-$(nproc)}"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
suites=(
  Scenes/InputStormShare PrefsKill TimeFaultsTest FullDisk FullDiskCapture BackgroundWrite
  MissingDevices JsonFile PrefsTest SettingsTest ValidateCommand SceneValidateTest Table/BrokenFileTest
)
regex="^($(IFS='|'; echo "${suites[*]}"))\\."
ctest --preset asan -j "${GLOAM_TEST_JOBS:-$jobs}" -R "$regex" --no-tests=error
