#!/usr/bin/env bash
# The fault campaign's tests under AddressSanitizer and UndefinedBehaviorSanitizer:
# hostile files, the input storm (GLOAM_STORM_FRAMES per scene, 10,000 by
# default), killed writers, full disks, hostile frame lengths, missing devices.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
tests=(
  'InputStorm.*' 'PrefsKill.*' 'TimeFaultsTest.*' 'FullDisk.*' 'FullDiskCapture.*' 'BackgroundWrite.*'
  'MissingDevices.*' 'JsonFile.*' 'PrefsTest.*' 'SettingsTest.*' 'ValidateCommand.*'
  'SceneValidateTest.*' 'Table/BrokenFileTest.*'
)
filter=$(IFS=:; echo "${tests[*]}")
build/asan/tests/gloam_tests --gtest_filter="$filter" --gtest_brief=1
