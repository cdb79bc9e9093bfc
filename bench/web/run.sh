#!/usr/bin/env bash
# The game's page in headless Chromium (SwiftShader) beside the desktop window under Mesa's
# software GL (Xvfb), both drawing 1080 x 1920 pixels: the first frame, the first frame at which
# a card takes a tap, and the frames a second in a match played by taps (the page) or keys (the
# window). The two are started in turn, RUNS times each, and the medians compared; then the
# page once more with the game's own report of its phases.
#
#   bench/web/run.sh [RELEASE_BUILD_DIR]   (default build/release; scripts/web build first)
#   RUNS=5 PLAY_SECONDS=5 bench/web/run.sh
#
# The desktop's times are from exec; the page's from the navigation's start, its files served
# from 127.0.0.1 as a first visit (no offline copy).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build/release}
RUNS=${RUNS:-5}
PLAY_SECONDS=${PLAY_SECONDS:-5}
PAGE=build/web/page
MODULES=build/web-test/node_modules
[[ -f $PAGE/tiletable.wasm ]] || { echo "no page: run scripts/web build" >&2; exit 1; }
[[ -d $MODULES/playwright-core ]] || { echo "no playwright-core: run scripts/web test once" >&2; exit 1; }
if [[ ! -x $BUILD/app/tiletable ]]; then
  cmake --build "$BUILD" -j4 --target tiletable >/dev/null
fi
if [[ -z ${TILETABLE_UNDER_X:-} ]]; then
  exec env TILETABLE_UNDER_X=1 xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"
fi
command -v xdotool >/dev/null || { echo "no xdotool (apt-get install xdotool)" >&2; exit 1; }

APP=$BUILD/app/tiletable
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

source bench/startup/figures.sh

# The window's start: its report's wall-clock moments against the launch stamp taken here.
desktop_start() {  # desktop_start OUT
  local out=$1 launched
  launched=$EPOCHREALTIME
  "$APP" --size 1080x1920 --data-dir "$WORK/data.$RANDOM" --startup-report >"$out.raw" 2>/dev/null
  awk -v at="$launched" '$1 == "startup.first_frame_wall" {
      printf "desktop.first_frame_ms %.1f\n", ($2 - at) * 1000 }
    $1 == "startup.interactive_wall" {
      printf "desktop.first_tap_ms %.1f\n", ($2 - at) * 1000 }' "$out.raw" >"$out"
}

# Frames a second in a match from the keys: Tab and Enter choose the first card, then a number
# key puts the tile in a column and Space claims, one key every quarter of a second; the frames
# are counted (SIGUSR1) when the play starts and when it ends.
desktop_play() {  # desktop_play OUT
  local out=$1 pid window keys=(1 space 2 space 3 space 4 space) k=0 began ended first last
  "$APP" --size 1080x1920 --data-dir "$WORK/play.$RANDOM" --count-frames 2>"$out.err" &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 4  # the cards come to rest
  xdotool key --delay 200 Tab Return
  sleep 3  # the cards go and the first move is asked for
  kill -USR1 "$pid"
  began=$EPOCHREALTIME
  while awk -v b="$began" -v s="$PLAY_SECONDS" -v n="$EPOCHREALTIME" 'BEGIN { exit !(n - b < s) }'; do
    xdotool key "${keys[k % ${#keys[@]}]}"
    k=$((k + 1))
    sleep 0.25
  done
  kill -USR1 "$pid"
  ended=$EPOCHREALTIME
  sleep 0.2
  kill -TERM "$pid"
  wait "$pid" || true
  first=$(awk '$1 == "frames" { print $2 }' "$out.err" | sed -n 1p)
  last=$(awk '$1 == "frames" { print $2 }' "$out.err" | sed -n 2p)
  awk -v f="$first" -v l="$last" -v b="$began" -v e="$ended" 'BEGIN {
    printf "desktop.play_fps %.1f\n", (l - f) / (e - b) }' >"$out"
}

web() {  # web OUT [ARGS]
  local out=$1
  shift
  node bench/web/start.js --page "$PAGE" --modules "$MODULES" "$@" >"$out"
}

echo "page and window, $RUNS runs each in turn, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%FT%TZ)"
for ((i = 1; i <= RUNS; ++i)); do
  desktop_start "$WORK/desktop.$i"
  web "$WORK/web.$i" --play "$PLAY_SECONDS"
  desktop_play "$WORK/play.$i"
done
web "$WORK/phases" --phases 1 --play 0

D_FIRST=$(med desktop desktop.first_frame_ms)
D_TAP=$(med desktop desktop.first_tap_ms)
D_FPS=$(med play desktop.play_fps)
W_FIRST=$(med web web.first_frame_ms)
W_TAP=$(med web web.first_tap_ms)
W_FPS=$(med web web.play_fps)

row() {  # row LABEL DESKTOP WEB UNIT
  awk -v l="$1" -v d="$2" -v w="$3" -v u="$4" 'BEGIN {
    printf "%-40s %9.1f %9.1f %7.2fx  %s\n", l, d, w, w / d, u }'
}
echo
printf "%-40s %9s %9s %8s\n" "median of $RUNS" desktop web ratio
row "first frame" "$D_FIRST" "$W_FIRST" ms
row "first frame that takes a tap" "$D_TAP" "$W_TAP" ms
row "frames a second in a match" "$D_FPS" "$W_FPS" fps
echo "  the page's files fetched at $(med web web.files_fetched_ms) ms, its runtime ready at $(med web web.runtime_ready_ms) ms"
echo
echo "where the page's start goes (one run, the game's own report, ms):"
sed -n 's/^web.phase_ms /  /p' "$WORK/phases"
echo
awk -v d="$D_FIRST" -v w="$W_FIRST" 'BEGIN {
  printf "goal: the page'"'"'s first frame at most 1.5 times the window'"'"'s: %.2fx, %s\n", w / d,
    w / d <= 1.5 ? "met" : "NOT met" }'
