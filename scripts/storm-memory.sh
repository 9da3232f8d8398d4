#!/usr/bin/env bash
# Random input into a real game window and its resident memory over time.
#
#   scripts/storm-memory.sh [--scene N] [--seconds S] [--rate EVENTS_PER_S]
#                           [--game PATH] [--out DIR] [--wrap CMD]
#
# Starts its own Xvfb, runs the game windowed in scene N (27 by default) with a
# fresh data folder and the null sound driver, and for S seconds (1800) sends
# about RATE (400) events a second through xdotool: keys of the game and
# others, mouse moves and drags, clicks of each button, focus taken away and
# given back, window resizes. Every 10 s the game's resident memory is written
# to DIR/rss.csv (seconds, kB); the game's log and a last picture stay in DIR.
# When the game ends (the storm found Quit) it is started again, and the
# restart is marked in rss.csv. Several storms can run at once: each takes
# its own display. --wrap runs the game under a tool ("heaptrack -o DIR/h").
# Installs Xvfb and xdotool when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

scene=27 seconds=1800 rate=400 game=build/release/apps/gloam/gloam out="" wrap=""
while [ $# -gt 0 ]; do
  case "$1" in
    --scene) scene="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --rate) rate="$2"; shift 2 ;;
    --game) game="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --wrap) wrap="$2"; shift 2 ;;
    *) echo "storm-memory: unknown option $1" >&2; exit 2 ;;
  esac
done
out="${out:-build/storm/scene-$scene}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v import >/dev/null || need+=(imagemagick)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y "${need[@]}"; else sudo apt-get install -y "${need[@]}"; fi
fi
[ -x "$game" ] || { echo "storm-memory: no game at $game (cmake --build --preset release)" >&2; exit 2; }

# A display of our own: the first free number from 140 on.
display=140
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

data="$out/data"
rm -rf "$data"
mkdir -p "$data"
game_pid=""
start_game() {
  SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null $wrap "$game" --scene "$scene" --data-dir "$data" \
    --size 960x600 >>"$out/game.out" 2>&1 &
  game_pid=$!
}
# The game itself (not a wrapper around it): the newest process of the binary under this display's launch.
game_proc() {
  local p
  p=$(pgrep -n -P "$game_pid" -f "$(basename "$game")" 2>/dev/null || true)
  echo "${p:-$game_pid}"
}
# Its window, once shown (a wrapper starts the game a moment later).
window() {
  local w=""
  for _ in $(seq 600); do
    w=$(xdotool search --onlyvisible --pid "$(game_proc)" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && break
    sleep 0.2
  done
  echo "$w"
}

cleanup() {
  [ -n "$sampler" ] && kill "$sampler" 2>/dev/null || true
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  sleep 1
  kill "$xvfb" 2>/dev/null || true
}
sampler=""
trap cleanup EXIT

start_game
win=$(window)
root=$(xdotool search --maxdepth 0 "" 2>/dev/null | head -1 || true)
root=${root:-$(xwininfo -root | awk '/Window id/ {print $4}')}

begin=$(date +%s)
echo "seconds,rss_kb,note" >"$out/rss.csv"
(
  while true; do
    now=$(($(date +%s) - begin))
    p=$(pgrep -n -f "$(basename "$game") --scene $scene --data-dir $data" || true)
    rss=$( [ -n "$p" ] && awk '/VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
    echo "$now,${rss:-0}," >>"$out/rss.csv"
    sleep 10
  done
) &
sampler=$!

# Escape is left out: three presses end the game from any level (pause, menu, quit), and
# K, which writes a 6 MB picture a press, would fill the disk long before memory tells anything.
keys=(w a s d Up Down Left Right space f Return Tab e F11 q x 1 2 m BackSpace shift ctrl)
buttons=(1 1 1 3 2)
# One second of the storm as one xdotool command line: RATE events with short pauses.
storm_second() {
  local cmd=() i pause
  pause=$(awk -v r="$rate" 'BEGIN { printf "%.4f", 0.8 / r }')
  for ((i = 0; i < rate; i++)); do
    case $((RANDOM % 100)) in
      [0-2][0-9]) local k=${keys[$((RANDOM % ${#keys[@]}))]}
                  if ((RANDOM % 2)); then cmd+=(keydown "$k"); else cmd+=(keyup "$k"); fi ;;
      [3-4][0-9]) cmd+=(key "${keys[$((RANDOM % ${#keys[@]}))]}") ;;
      [5-7][0-9]) cmd+=(mousemove_relative -- $((RANDOM % 81 - 40)) $((RANDOM % 41 - 20))) ;;
      8[0-5]) cmd+=(mousemove --window "$win" $((RANDOM % 960)) $((RANDOM % 600))) ;;
      8[6-9] | 9[0-4]) local b=${buttons[$((RANDOM % ${#buttons[@]}))]}
                       case $((RANDOM % 3)) in
                         0) cmd+=(click "$b") ;; 1) cmd+=(mousedown "$b") ;; *) cmd+=(mouseup "$b") ;;
                       esac ;;
      9[5-6]) cmd+=(click $((4 + RANDOM % 2))) ;;  # the wheel
      97) if ((RANDOM % 2)); then cmd+=(windowfocus "$root"); else cmd+=(windowfocus "$win"); fi ;;
      98) cmd+=(windowsize "$win" $((480 + RANDOM % 960)) $((300 + RANDOM % 600))) ;;
      *) cmd+=(windowfocus "$win") ;;
    esac
    cmd+=(sleep "$pause")
  done
  xdotool "${cmd[@]}" >/dev/null 2>&1 || true
}

last_shot=0
while true; do
  now=$(($(date +%s) - begin))
  [ "$now" -ge "$seconds" ] && break
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid" 2>/dev/null && status=0 || status=$?
    echo "$now,0,game ended (status $status); started again" >>"$out/rss.csv"
    start_game
    win=$(window)
  fi
  [ -n "$win" ] || win=$(window)
  storm_second
  if [ $((now - last_shot)) -ge 60 ]; then
    import -window root "$out/last.png" 2>/dev/null || true
    last_shot=$now
  fi
done
cp "$data"/*.log "$out/" 2>/dev/null || true
awk -F, 'NR > 1 && $2 > 0 { if (!first && $1 >= 120) first = $2; if ($1 >= 120) last = $2; if ($2 > peak) peak = $2 }
         END { printf "storm scene '"$scene"': rss at 2 min %d kB, at end %d kB (growth %+d kB), peak %d kB\n",
               first, last, last - first, peak }' "$out/rss.csv" | tee "$out/summary.txt"
