#!/usr/bin/env bash
# Writes the house's models, data/models/*.glb, from tools/modelgen (Python 3's standard library only).
# --check writes them to a scratch folder and fails when they differ from the committed files.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v python3 >/dev/null || { echo "make-models: python3 is needed" >&2; exit 1; }
if [[ "${1:-}" == "--check" ]]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    python3 tools/modelgen/make.py "$tmp" >/dev/null
    status=0
    for f in "$tmp"/*.glb; do
        name=$(basename "$f")
        if ! cmp -s "$f" "data/models/$name"; then
            echo "make-models: data/models/$name differs from what tools/modelgen writes" >&2
            status=1
        fi
    done
    for f in data/models/*.glb; do
        [[ -e "$tmp/$(basename "$f")" ]] || { echo "make-models: data/models/$(basename "$f") has no source" >&2; status=1; }
    done
    [[ $status == 0 ]] && echo "make-models: data/models matches its sources"
    exit $status
fi
rm -f data/models/*.glb
python3 tools/modelgen/make.py data/models
