#!/usr/bin/env bash
# The browser test: builds the web preset, serves it, plays it in headless Chromium through
# touch alone, and prints benchmark lines (first frame, download size, frame time in the page
# beside the desktop build's on this machine's software renderer).
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
mkdir -p build
if ! bash scripts/build-web.sh >build/web-build.log 2>&1; then
  tail -n 60 build/web-build.log
  echo "web test: the web build failed (build/web-build.log)" >&2
  exit 1
fi
bash scripts/web/download-size.sh build/web
status=0
/usr/bin/python3 tests/web/play_test.py --build build/web --root "$root" || status=1
# A phone held landscape (844x390 at three device pixels per CSS pixel): the menu, the stick, the key.
/usr/bin/python3 tests/web/play_test.py --build build/web --root "$root" --size 844x390 --dpr 3 \
  --key-only || status=1
/usr/bin/python3 tests/web/fault_test.py --build build/web --root "$root" || status=1

# The desktop game's frame on the same level and size, headless (Mesa's software renderer).
desktop="${GLOAM_DESKTOP_BUILD:-build/release}"
if [ ! -x "$desktop/apps/gloam/gloam" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target gloam >/dev/null
fi
run() {
  local start end
  start=$(date +%s%N)
  "$desktop/apps/gloam/gloam" --headless --scene 2 --size 1280x720 --frames "$1" \
    --render-scale "$2" --data-dir "$tmp" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
tmp="$(mktemp -d)"
# At the full view and at half, the least the page's software-renderer view goes down to.
for scale in 1 0.5; do
  short=$(run 30 "$scale")
  long=$(run 330 "$scale")
  awk -v a="$short" -v b="$long" -v s="$scale" \
    'BEGIN { printf "BENCH desktop_level_frame_ms %.2f (3D view at %.2f of the screen)\n", (b - a) / 300 / 1000, s }'
done
rm -rf "$tmp"
exit "$status"
