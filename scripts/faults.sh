#!/usr/bin/env bash
# The fault campaign's tests under AddressSanitizer and UndefinedBehaviorSanitizer:
# hostile files, the input storm (GLOAM_STORM_FRAMES per scene, 10,000 by
# default), killed writers, full disks, hostile frame lengths, missing devices.
# Shared among processes (gtest's shards) with no time limit per test, as the
# sanitizers make some slow. GLOAM_JOBS bounds the build's jobs, GLOAM_TEST_JOBS
# the processes (GLOAM_JOBS too by default).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${GLOAM_JOBS:-$(nproc)}"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
tests=(
  'Scenes/InputStormShare.*' 'PrefsKill.*' 'TimeFaultsTest.*' 'FullDisk.*' 'FullDiskCapture.*'
  'BackgroundWrite.*' 'MissingDevices.*' 'JsonFile.*' 'PrefsTest.*' 'SettingsTest.*'
  'ValidateCommand.*' 'SceneValidateTest.*' 'Table/BrokenFileTest.*'
)
filter=$(IFS=:; echo "${tests[*]}")
shards="${GLOAM_TEST_JOBS:-$jobs}"
out=build/asan/faults
rm -rf "$out"
mkdir -p "$out"
pids=()
for ((i = 0; i < shards; i++)); do
  GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$i" build/asan/tests/gloam_tests \
    --gtest_filter="$filter" --gtest_brief=1 >"$out/shard-$i.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "faults: shard $i of $shards FAILED ($out/shard-$i.log):"
    cat "$out/shard-$i.log"
    status=1
  fi
done
count() { cat "$out"/shard-*.log | grep -oP "$1" | awk '{ s += $1 } END { print s + 0 }'; }
echo "faults: $(count '^\[  PASSED  \] \K[0-9]+') passed," \
  "$(count '^\[  FAILED  \] \K[0-9]+(?= tests?, listed)') failed, in $shards processes"
exit "$status"
