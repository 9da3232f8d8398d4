#!/usr/bin/env bash
# Paints the surface materials into data/textures/ (albedo, normal and
# roughness maps per material). The maps are kept in the repository: run this
# again after changing tools/texgen/texgen.py, and commit both together.
# usage: scripts/make-textures.sh [material...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exec python3 "$root/tools/texgen/texgen.py" "$root/data/textures" "$@"
