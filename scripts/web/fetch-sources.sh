#!/usr/bin/env bash
# Unpacks the Debian source packages of the web build's third-party libraries into DIR,
# through a private deb-src list so /etc/apt stays as it is.
set -euo pipefail
mkdir -p "$1"
dir="$(cd "$1" && pwd)"
shift
packages=("$@")
mkdir -p "$dir/apt/sources" "$dir/apt/lists/partial" "$dir/src"
: >"$dir/apt/none.list"
cat >"$dir/apt/sources/debian-src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

SRC
apt_opts=(-o "Dir::Etc::SourceList=$dir/apt/none.list" -o "Dir::Etc::SourceParts=$dir/apt/sources"
  -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache::srcpkgcache=" -o "Dir::Cache::pkgcache=")
if [ ! -e "$dir/apt/updated" ]; then
  apt-get "${apt_opts[@]}" update -qq
  touch "$dir/apt/updated"
fi
cd "$dir/src"
for p in "${packages[@]}"; do
  if ! ls -d "$p"-*/ >/dev/null 2>&1 && [ ! -e "$p.done" ]; then
    # Quiet unless it fails: dpkg-source reports every patch it applies.
    if ! apt-get "${apt_opts[@]}" source -qq "$p" >"$p.log" 2>&1 || ! ls -d "$p"-*/ >/dev/null 2>&1; then
      cat "$p.log" >&2
      exit 1
    fi
    touch "$p.done"
  fi
done
