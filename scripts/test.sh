#!/usr/bin/env bash
# The test command (CI runs it): sets up this machine, builds Gloam and runs every test, headless.
# The stages run side by side, each as soon as the build tree it needs is made; one stage builds
# each tree. Every stage keeps its output in build/stages/<stage>.log; the logs are printed in
# order at the end, then a table of the stages. Fails when any stage fails.
# GLOAM_PRESET: the desktop tree the tests run in (debug). GLOAM_WEB_TEST=0: no browser stages.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${GLOAM_PRESET:-debug}"
web="${GLOAM_WEB_TEST:-1}"
if [ "$web" = 1 ]; then bash scripts/setup.sh --web; else bash scripts/setup.sh; fi

# A compiler cache when the machine has one (setup.sh installs it); CCACHE_DISABLE=1 builds cold.
# Emscripten's compilers go without it.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
fi
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null

# Parallel jobs per stage, in sixteenths of the cores: the builds together ask for a little more
# than the machine has (configure and link steps leave cores idle), and the debug tree, which
# most stages wait for, the most. At least one each, so two cores still get everything done.
cores="$(nproc)"
jobs() {
  local j=$(((cores * $1 + 8) / 16))
  echo $((j < 1 ? 1 : j))
}

logs=build/stages
rm -rf "$logs"
mkdir -p "$logs"
names=()
pids=()
started="$(date +%s)"
# Job control: each stage in its own process group, so an interrupt stops all of them.
set -m
trap 'for p in "${pids[@]}"; do kill -TERM -- "-$p" 2>/dev/null || true; done; exit 130' INT TERM

# stage NAME NEEDS CMD...: runs CMD in the background once every stage named in NEEDS (commas,
# or - for none) has passed; its output goes to $logs/NAME.log, then "status start end" to
# $logs/NAME.rc (status "-": not run, a stage it needs failed).
stage() {
  local name="$1" needs="$2"
  shift 2
  names+=("$name")
  (
    set +m
    for need in ${needs//,/ }; do
      [ "$need" = - ] && continue
      until [ -e "$logs/$need.rc" ]; do sleep 1; done
      read -r rc _ <"$logs/$need.rc"
      if [ "$rc" != 0 ]; then
        echo "not run: the $need stage failed" >"$logs/$name.log"
        echo "- $(date +%s) $(date +%s)" >"$logs/$name.rc.part"
        mv "$logs/$name.rc.part" "$logs/$name.rc"
        exit 0
      fi
    done
    # The browser stages pace their touches and frames by the clock: the other stages, whose
    # tests count game time, make way for them.
    case "$name" in web | web-bench) ;; *) renice -n 5 -p "$BASHPID" >/dev/null ;; esac
    start="$(date +%s)"
    rc=0
    "$@" >"$logs/$name.log" 2>&1 </dev/null || rc=$?
    # The processor time of everything the stage ran, for the table.
    times >"$logs/$name.cpu"
    echo "$rc $start $(date +%s)" >"$logs/$name.rc.part"
    mv "$logs/$name.rc.part" "$logs/$name.rc"
  ) &
  pids+=($!)
}

# build_tree PRESET BUILD-ARGS...
build_tree() {
  local preset="$1"
  shift
  cmake --preset "$preset"
  cmake --build --preset "$preset" "$@"
}

# Every shipped level finished through the player's controls, both runs; a recorded run
# played back exactly; and the class list of docs/levels.md follows the scene files.
play_checks() {
  local gloam="build/$preset/apps/gloam/gloam"
  "$gloam" --replay tests/recordings/level1.gloamrec --verify
  "$gloam" walkthrough all
  GLOAM="$gloam" python3 scripts/levels-by-class.py --check
}

# Once more as one process: class-wide values must not leak between tests.
one="build/$preset/one-process.log"
rm -f "$one"
one_process() {
  local rc=0
  # The input storm's shares are left to ctest and the sanitizer run: they hold no class-wide
  # values of their own, and here, one after another, they were half this pass's time.
  "build/$preset/tests/gloam_tests" --gtest_brief=1 --gtest_filter='-Scenes/InputStormShare.*' \
    >"$one" 2>&1 || rc=$?
  tail -n 30 "$one"
  [ "$rc" -gt 128 ] && echo "one-process: gloam_tests was ended by signal $((rc - 128))"
  return "$rc"
}

# The browser build's own code compiles after the desktop trees are mostly done: more jobs.
web_play() {
  env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER GLOAM_JOBS="$(jobs 6)" \
    GLOAM_WEB_JOBS="$(jobs 3)" bash tests/web/run.sh play
}

# The release tree's game: the browser's frame bench runs it, and the package test packs it
# with its packaging files.
package=
[ -f scripts/package-test.sh ] && package=1
release_build() {
  cmake --preset release
  local targets=(gloam)
  if [ -n "$package" ] && ninja -C build/release -t targets all 2>/dev/null |
    grep -q '^gloam_packaging_files:'; then
    targets+=(gloam_packaging_files)
  fi
  cmake --build --preset release -j "$(jobs 3)" --target "${targets[@]}"
}
release_stage=build-release
[ "$preset" = release ] && release_stage="build-$preset"

stage format - bash scripts/check-format.sh
stage "build-$preset" - build_tree "$preset" -j "$(jobs 6)"
stage tidy "build-$preset" env GLOAM_JOBS="$(jobs 6)" bash scripts/check-tidy.sh "build/$preset"
stage ctest "build-$preset" ctest --preset "$preset" -j "$(jobs 8)"
stage play "build-$preset" play_checks
stage one-process "build-$preset" one_process
[ "$release_stage" = build-release ] && stage build-release - release_build
if [ "$web" = 1 ]; then
  # The browser build, played through touch in headless Chromium; then its frame beside the
  # desktop build's.
  stage web - web_play
  stage web-bench "web,$release_stage" env GLOAM_DESKTOP_BUILD=build/release \
    bash tests/web/run.sh bench
fi
# The fault campaign's short run under the sanitizers, and every file reader fuzzed for a minute.
# (With GLOAM_PRESET=asan the sanitizer tree is the tests' tree: built once, by its stage.)
faults_needs=-
[ "$preset" = asan ] && faults_needs="build-$preset"
stage faults "$faults_needs" env GLOAM_JOBS="$(jobs 5)" GLOAM_TEST_JOBS="$(jobs 8)" \
  bash scripts/faults.sh
stage fuzz - env GLOAM_JOBS="$(jobs 4)" bash scripts/fuzz.sh
# The Debian package built from the release tree, installed, run and removed.
[ -n "$package" ] && stage package "$release_stage" bash scripts/package-test.sh

clock() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
# The children's user and system time that `times` wrote, in whole seconds.
cpu_seconds() {
  [ -f "$1" ] || { echo 0; return; }
  tail -n 1 "$1" | awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, a, /[ms]/); s += a[1] * 60 + a[2] }
    printf "%d\n", s }'
}
declare -A reported=()
echo "test: ${#names[@]} stages on $cores cores; logs in $logs/"
while [ ${#reported[@]} -lt ${#names[@]} ]; do
  sleep 1
  for name in "${names[@]}"; do
    if [ -n "${reported[$name]:-}" ] || [ ! -e "$logs/$name.rc" ]; then continue; fi
    reported[$name]=1
    read -r rc _ <"$logs/$name.rc"
    case "$rc" in 0) word=passed ;; -) word="not run" ;; *) word=FAILED ;; esac
    echo "[$(clock $(($(date +%s) - started)))] $name $word"
  done
done
wait
set +m
trap - INT TERM

failed=()
for name in "${names[@]}"; do
  read -r rc start end <"$logs/$name.rc"
  if [ "$rc" = 0 ]; then
    echo "===== $name: passed ($(clock $((end - start)))) ====="
  else
    echo "===== $name: FAILED (status $rc, $(clock $((end - start))); $logs/$name.log) ====="
    failed+=("$name")
  fi
  cat "$logs/$name.log"
done

echo "===== stages: $(clock $(($(date +%s) - started))) in all; $(uptime) ====="
total=0
for name in "${names[@]}"; do
  read -r rc start end <"$logs/$name.rc"
  case "$rc" in 0) word=passed ;; -) word="not run" ;; *) word="FAILED ($rc)" ;; esac
  note=""
  case "$name" in ctest | faults) note="$(grep -E '^[0-9]+% tests passed' "$logs/$name.log" || true)" ;; esac
  cpu="$(cpu_seconds "$logs/$name.cpu")"
  total=$((total + cpu))
  printf '  %-14s %-12s %6s  from %6s  cpu %5ds  %s\n' "$name" "$word" "$(clock $((end - start)))" \
    "$(clock $((start - started)))" "$cpu" "$note"
done
echo "  processor time of all stages: $(clock "$total")"
for name in "${failed[@]}"; do
  echo "----- $name failed; the end of $logs/$name.log:"
  tail -n 15 "$logs/$name.log"
done
passed=$(grep -oP '^\[  PASSED  \] \K[0-9]+' "$one" 2>/dev/null || echo 0)
failedn=$(grep -oP '^\[  FAILED  \] \K[0-9]+(?= tests?, listed)' "$one" 2>/dev/null || echo 0)
if ! grep -q '^\[  PASSED  \]' "$one" 2>/dev/null; then
  echo "one-process: the pass did not finish ($one)"
fi
echo "one-process: $passed passed, $failedn failed"
[ ${#failed[@]} -eq 0 ]
