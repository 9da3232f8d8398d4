#!/usr/bin/env bash
# The browser test: builds the web preset, serves it, plays it in headless Chromium through
# touch alone, and prints benchmark lines (first frame, download size, a level's frame in the
# page beside the desktop build's on one software renderer).
# usage: tests/web/run.sh [all|play|bench]
#   play: the build and the play tests; bench: the frame bench alone, on a built page.
# GLOAM_DESKTOP_BUILD names a desktop build tree already up to date (the test command's
# release tree); without it the bench brings build/release up to date itself.
# GLOAM_JOBS bounds the build's parallel jobs (all cores by default), GLOAM_WEB_JOBS those of
# each of its third-party libraries (GLOAM_JOBS by default).
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
what="${1:-all}"
case "$what" in all | play | bench) ;; *)
  echo "usage: tests/web/run.sh [all|play|bench]" >&2
  exit 2
  ;;
esac
jobs="${GLOAM_JOBS:-$(nproc)}"
status=0

if [ "$what" != bench ]; then
  mkdir -p build
  # The test build: the page with the tests' hook (a player's build has none).
  if ! GLOAM_WEB_TEST_HOOK=1 GLOAM_JOBS="$jobs" GLOAM_WEB_JOBS="${GLOAM_WEB_JOBS:-$jobs}" bash scripts/build-web.sh \
    >build/web-build.log 2>&1; then
    tail -n 60 build/web-build.log
    echo "web test: the web build failed (build/web-build.log)" >&2
    exit 1
  fi
  bash scripts/web/download-size.sh build/web
  # The content's packs planned from a small content folder (no browser).
  /usr/bin/python3 tests/web/packs_test.py || status=1
  /usr/bin/python3 tests/web/play_test.py --build build/web --root "$root" || status=1
  # A phone held landscape (844x390 at three device pixels per CSS pixel): the menu, the stick, the key.
  /usr/bin/python3 tests/web/play_test.py --build build/web --root "$root" --size 844x390 --dpr 3 \
    --key-only || status=1
  /usr/bin/python3 tests/web/fault_test.py --build build/web --root "$root" || status=1
  # A phone's thumbs: look speed at three densities, the screen's edges, the stick's ring, the back
  # gesture, the first visit's bytes and a visit without a network.
  /usr/bin/python3 tests/web/phone_test.py --build build/web --root "$root" || status=1
fi

if [ "$what" != play ]; then
  # A level's frame in the page beside the desktop build's, both on Mesa's llvmpipe.
  # The release build is brought up to date each time: a stale one measures old code.
  desktop="${GLOAM_DESKTOP_BUILD:-build/release}"
  if [ -z "${GLOAM_DESKTOP_BUILD:-}" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target gloam >/dev/null
  fi
  echo "web frame bench: $(uptime)"
  /usr/bin/python3 tests/web/frame_bench.py --build build/web --root "$root" \
    --desktop "$desktop/apps/gloam/gloam" || status=1
fi
exit "$status"
