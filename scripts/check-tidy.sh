#!/usr/bin/env bash
# Fails on clang-tidy findings (.clang-tidy: bugprone checks and a ceiling on
# cognitive complexity) in our own code: the src/ and apps/ files of the
# build's compile database, checked in parallel. Findings listed in
# scripts/tidy-known.txt are old ones still to be split or fixed; any other
# fails, and a listed one that is gone is named, to be taken off the list.
# usage: scripts/check-tidy.sh [build dir]     (build/<preset>, debug by default)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="${1:-build/${GLOAM_PRESET:-debug}}"
db="$build/compile_commands.json"
if [ ! -f "$db" ]; then
  echo "check-tidy: no $db; configure the build first" >&2
  exit 1
fi
tidy="$(command -v clang-tidy-14 || command -v clang-tidy)"
mapfile -t files < <(grep -o '"file": *"[^"]*"' "$db" | sed 's/"file": *"\(.*\)"/\1/' |
  grep -E "^$root/(src|apps)/" | sort -u)
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
# The build's GCC-only warning flags mean nothing to clang.
printf '%s\0' "${files[@]}" |
  xargs -0 -P "${GLOAM_JOBS:-$(nproc)}" -n 4 "$tidy" -p "$build" --quiet \
    --extra-arg=-Wno-unknown-warning-option >"$out" 2>/dev/null || true
# One line per finding: file, message and check, without the line number (and
# without a complexity's figure), so that edits elsewhere leave it the same.
found="$(grep -E "^$root/[^:]+:[0-9]+:[0-9]+: (warning|error): .*\[[a-z.,-]+\]$" "$out" |
  sed -E "s|^$root/||; s|^([^:]+):[0-9]+:[0-9]+: |\1: |; s/ has cognitive complexity of [0-9]+ \(threshold [0-9]+\)//" |
  sort -u || true)"
known="$(grep -v '^#' scripts/tidy-known.txt | grep -v '^$' | sort -u || true)"
new="$(comm -23 <(echo "$found" | grep -v '^$' || true) <(echo "$known"))"
gone="$(comm -13 <(echo "$found" | grep -v '^$' || true) <(echo "$known"))"
status=0
if [ -n "$new" ]; then
  echo "check-tidy: new findings (fix them, or split the function):" >&2
  echo "$new" >&2
  status=1
fi
if [ -n "$gone" ]; then
  echo "check-tidy: fixed; take these out of scripts/tidy-known.txt:" >&2
  echo "$gone" >&2
fi
[ $status -eq 0 ] && echo "tidy: ${#files[@]} files, no new findings ($(echo "$known" | grep -c . || true) known)"
exit $status
