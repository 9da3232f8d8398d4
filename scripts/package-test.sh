#!/usr/bin/env bash
# Tests the Debian package on this machine: makes it (scripts/package.sh), checks
# its contents and its desktop entry and AppStream metadata with Debian's tools,
# installs it with apt (dependencies resolved), runs the installed game from a
# user's PATH, purges it and checks that nothing it installed is left behind.
# Needs root (or sudo); leaves the machine as it found it, also on failure.
set -euo pipefail
cd "$(dirname "$0")/.."

step="starting"
fail() {
  echo "package-test: FAILED: $*" >&2
  exit 1
}

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  fail "installing a package needs root or sudo"
fi
export DEBIAN_FRONTEND=noninteractive

work=$(mktemp -d /tmp/gloam-package-test.XXXXXX)
installed_by_us=0
cleanup() {
  local rc=$?
  if [ "$installed_by_us" = 1 ] && dpkg-query -W gloam >/dev/null 2>&1; then
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 purge -y -qq gloam >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
  if [ "$rc" -ne 0 ]; then
    echo "package-test: FAILED while $step (exit status $rc)" >&2
  fi
}
trap cleanup EXIT

step="making the package"
deb=$(bash scripts/package.sh | tail -n 1)
version=$(dpkg-deb -f "$deb" Version)
echo "package-test: $deb"

step="checking what the package holds"
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
app=org.gloam.Gloam
expected=(
  /usr/games/gloam
  /usr/share/games/gloam/data/scenes/index.json
  /usr/share/games/gloam/data/settings.json
  /usr/share/games/gloam/sounds/drone.wav
  "/usr/share/applications/$app.desktop"
  "/usr/share/metainfo/$app.metainfo.xml"
  "/usr/share/icons/hicolor/scalable/apps/$app.svg"
  /usr/share/man/man6/gloam.6.gz
  /usr/share/doc/gloam/copyright
  /usr/share/doc/gloam/changelog.gz
)
for size in 16 24 32 48 64 128 256 512; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
for f in "${expected[@]}"; do
  grep -qxF "$f" "$work/contents" || fail "the package lacks $f"
done
if grep -q '^/usr/\(bin\|share/gloam\)/' "$work/contents"; then
  fail "the package has files outside Debian's places for a game"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libopenal1 libbullet fonts-dejavu-core fonts-ebgaramond; do
  case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done

step="validating the desktop entry and the AppStream metadata"
dpkg-deb -x "$deb" "$work/tree"
desktop-file-validate "$work/tree/usr/share/applications/$app.desktop" ||
  fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net --strict "$work/tree/usr/share/metainfo/$app.metainfo.xml" ||
  fail "appstreamcli refused the metadata"
appstreamcli validate-tree --no-net --strict "$work/tree" ||
  fail "appstreamcli refused the installed tree (metadata, desktop entry, icons)"

step="installing the package"
if dpkg-query -W -f='${Status}' gloam 2>/dev/null | grep -q "installed"; then
  echo "package-test: gloam was installed already; purging it first"
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 purge -y -qq gloam >/dev/null
fi
# apt reads a local package as its own unprivileged user: a copy it can read.
chmod 755 "$work"
cp "$deb" "$work/gloam.deb"
chmod 644 "$work/gloam.deb"
installed_by_us=1
if ! "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$work/gloam.deb" >"$work/apt.log" 2>&1; then
  # A dependency may be missing from a stale package list.
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$work/gloam.deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get could not install the package"; }
fi
dpkg-query -W -f='${Status}' gloam | grep -q "install ok installed" || fail "gloam is not installed"
dpkg -L gloam | grep -v '^/\.$' >"$work/installed"

step="running the installed game"
# As a player's login would: Debian's user PATH (with /usr/games), a home of its own.
user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs 2>/dev/null || true)
user_path=${user_path:-/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games}
mkdir -p "$work/home"
player() {
  env -i HOME="$work/home" PATH="$user_path" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$@"
}
found=$(player sh -c 'command -v gloam') || fail "gloam is not on a user's PATH ($user_path)"
[ "$found" = /usr/games/gloam ] || fail "gloam on the PATH is $found, not /usr/games/gloam"
said=$(player gloam --version) || fail "gloam --version failed"
[ "$said" = "gloam $version" ] || fail "gloam --version says '$said', the package is $version"
player gloam --headless --frames 5 >"$work/run.log" 2>&1 ||
  { cat "$work/run.log" >&2; fail "gloam --headless --frames 5 failed"; }
grep -q "ran 5 frames" "$work/run.log" || { cat "$work/run.log" >&2; fail "the game did not run 5 frames"; }
# A short run with the (null) sound device: the installed sounds load without a warning.
player gloam --frames 30 >"$work/sound.log" 2>&1 ||
  { cat "$work/sound.log" >&2; fail "gloam --frames 30 failed"; }
if grep -q "warning:" "$work/sound.log"; then
  cat "$work/sound.log" >&2
  fail "the installed game warned"
fi
player gloam validate >"$work/validate.log" 2>&1 ||
  { cat "$work/validate.log" >&2; fail "the installed content does not validate"; }
if command -v man >/dev/null 2>&1; then
  [ "$(player man -w 6 gloam)" = /usr/share/man/man6/gloam.6.gz ] || fail "man finds no gloam(6)"
fi

step="purging the package"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 purge -y -qq gloam >/dev/null
installed_by_us=0
left=()
while IFS= read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  # Folders shared with other packages stay, as they should.
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then
    continue
  fi
  left+=("$path")
done <"$work/installed"
if [ ${#left[@]} -gt 0 ]; then
  printf '  %s\n' "${left[@]}" >&2
  fail "purging left ${#left[@]} of the package's paths behind"
fi
step="done"
echo "package-test: gloam $version made, validated, installed, played from the PATH and purged cleanly"
