#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when missing.
# The icons' PNG sizes are drawn from their SVG by rsvg-convert (librsvg2-bin); the
# Debian package takes its dependencies from dpkg-shlibdeps (dpkg-dev) and is checked
# with desktop-file-validate and appstreamcli. python3 checks the models against their
# generator (scripts/make-models.sh).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format clang-tidy libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libx11-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libopenal-dev libsndfile1-dev
  libpng-dev libspng-dev libturbojpeg0-dev libstb-dev libtinygltf-dev
  nlohmann-json3-dev fonts-dejavu-core fonts-ebgaramond
  xvfb xauth imagemagick xdotool ccache
  librsvg2-bin dpkg-dev desktop-file-utils appstream
  python3
)
# The browser build and its test: Debian's Emscripten, Chromium driven over its
# DevTools protocol, and dpkg-dev to unpack the third-party libraries' sources.
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten nodejs chromium python3-websocket dpkg-dev gzip brotli)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
