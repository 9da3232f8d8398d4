#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs every one at once for GLOAM_FUZZ_SECONDS (60) seconds each, seeded
# from the shipped data and the regression inputs in fuzz/corpus/<target>.
# A crashing input is left in build/fuzz/fuzz/crash-<target>-*; add it to
# fuzz/corpus/<target> once fixed. GLOAM_JOBS bounds the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${GLOAM_FUZZ_SECONDS:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${GLOAM_JOBS:-$(nproc)}"
out=build/fuzz/fuzz
pids=()
names=()
for target in scene scene_list settings prefs walkthrough recording physics model; do
  seeds=(fuzz/corpus/"$target")
  [ "$target" = scene ] && seeds+=(data/scenes data/prefabs)
  [ "$target" = walkthrough ] && seeds+=(data/walkthroughs)
  [ "$target" = recording ] && seeds+=(tests/recordings)
  [ "$target" = model ] && [ -d data/models ] && seeds+=(data/models)
  mkdir -p "$out/corpus/$target"
  "$out/gloam_${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/crash-$target-" \
    "$out/corpus/$target" "${seeds[@]}" >"$out/$target.log" 2>&1 &
  pids+=($!)
  names+=("$target")
done
failed=0
for i in "${!pids[@]}"; do
  log="$out/${names[$i]}.log"
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') runs, $(grep -o 'cov: [0-9]*' "$log" | tail -1), no crash"
  else
    echo "fuzz ${names[$i]}: FAILED, see $log" >&2
    tail -40 "$log" >&2
    failed=1
  fi
done
exit "$failed"
