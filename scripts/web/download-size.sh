#!/usr/bin/env bash
# Prints the page's gzip-compressed download size (the page, its script and wasm, and every
# content pack) as a benchmark line.
set -euo pipefail
dir="$1"
total=0
raw=0
for f in "$dir"/gloam.html "$dir"/gloam.js "$dir"/gloam.wasm "$dir"/gloam-*.pack; do
  case "$f" in *.gz | *.br) continue ;; esac
  [ -e "$f" ] || continue
  n=$(gzip -9 -c "$f" | wc -c)
  total=$((total + n))
  raw=$((raw + $(wc -c <"$f")))
done
awk -v t="$total" -v r="$raw" 'BEGIN {
  printf "BENCH web_download_gzip_bytes %d (%.2f MB; %.2f MB uncompressed)\n", t, t / 1048576, r / 1048576
}'
