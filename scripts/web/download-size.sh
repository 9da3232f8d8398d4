#!/usr/bin/env bash
# Prints the page's gzip-compressed download size as a benchmark line.
set -euo pipefail
dir="$1"
total=0
for f in gloam.html gloam.js gloam.wasm gloam.data; do
  n=$(gzip -9 -c "$dir/$f" | wc -c)
  total=$((total + n))
done
raw=$(cat "$dir"/gloam.{html,js,wasm,data} | wc -c)
awk -v t="$total" -v r="$raw" 'BEGIN {
  printf "BENCH web_download_gzip_bytes %d (%.2f MB; %.2f MB uncompressed)\n", t, t / 1048576, r / 1048576
}'
