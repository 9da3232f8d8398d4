#!/usr/bin/env bash
# Builds the game's Debian package: build/release/gloam_<version>_amd64.deb, with
# the game in /usr/games, its content and sounds in /usr/share/games/gloam, a
# desktop entry, icons, AppStream metadata and the man page (packaging/).
# Prints the package's path on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
# Only what the package holds: the game (with its sounds), the icons and the man page.
cmake --build --preset release -j "${GLOAM_JOBS:-$(nproc)}" --target gloam gloam_packaging_files
(cd build/release && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
deb="$PWD/build/release/gloam_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  echo "package: cpack made no $deb" >&2
  exit 1
fi
echo "$deb"
