#!/usr/bin/env bash
# Start-up and memory of the game against the bare window (the floor), in one run under one
# virtual X server: the two are started in turn, RUNS times each, and the medians compared.
# Then the game plays a match from its keys (through xdotool) and its peak memory in play is read.
#
#   bench/startup/run.sh [BUILD_DIR]      (default build/release; built if the programs are missing)
#   RUNS=5 PLAY_SECONDS=25 bench/startup/run.sh
#
# Each program prints "startup.NAME VALUE" lines: times from its own start (a clock read before
# any shared library's set-up), and the wall-clock moment of the frame, from which the launch
# stamp taken here gives the time from exec, the loading of the program included.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build/release}
RUNS=${RUNS:-5}
PLAY_SECONDS=${PLAY_SECONDS:-25}
SCREEN=${SCREEN:-"-screen 0 1080x1920x24"}
if [[ ! -x $BUILD/app/tiletable || ! -x $BUILD/bench/tiletable_startup_floor ]]; then
  cmake --build "$BUILD" -j6 --target tiletable tiletable_startup_floor >/dev/null
fi
if [[ -z ${TILETABLE_UNDER_X:-} ]]; then
  exec env TILETABLE_UNDER_X=1 xvfb-run -a -s "$SCREEN" "$0" "$@"
fi

APP=$BUILD/app/tiletable
FLOOR=$BUILD/bench/tiletable_startup_floor
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# One run: prints its figures as "NAME VALUE" lines into $2, with from_launch_ms added.
run_once() {
  local kind=$1 out=$2 launched
  shift 2
  launched=$EPOCHREALTIME
  "$@" >"$out" 2>"$out.err" || { echo "the $kind failed: $*" >&2; cat "$out.err" >&2; exit 1; }
  awk -v at="$launched" '$1 == "startup.first_frame_wall" {
      printf "startup.from_launch_ms %.1f\n", ($2 - at) * 1000 }
    $1 == "startup.interactive_wall" {
      printf "startup.interactive_from_launch_ms %.1f\n", ($2 - at) * 1000 }' "$out" >"$out.exec"
  cat "$out.exec" >>"$out"
}

source bench/startup/figures.sh

echo "floor and game, $RUNS runs each in turn, $(nproc) cores, $(date -u +%FT%TZ)"
for ((i = 1; i <= RUNS; ++i)); do
  run_once floor "$WORK/floor.$i" "$FLOOR"
  run_once app "$WORK/app.$i" "$APP" --data-dir "$WORK/data.$i" --startup-report
done

medphase() {  # medphase KIND PHASE
  local kind=$1
  shift
  for ((i = 1; i <= RUNS; ++i)); do phase "$WORK/$kind.$i" "$@"; done | median
}

F_FIRST=$(med floor startup.first_frame_ms)
F_LAUNCH=$(med floor startup.from_launch_ms)
F_RSS=$(med floor startup.peak_rss_kib)
A_FIRST=$(med app startup.first_frame_ms)
A_LAUNCH=$(med app startup.from_launch_ms)
A_TAPS=$(med app startup.interactive_ms)
A_TAPS_LAUNCH=$(med app startup.interactive_from_launch_ms)
A_GAME=$(med app startup.game_seconds)
A_FRAMES=$(med app startup.frames)
A_RSS=$(med app startup.peak_rss_kib)

row() {  # row LABEL FLOOR APP UNIT
  awk -v l="$1" -v f="$2" -v a="$3" -v u="$4" 'BEGIN {
    printf "%-44s %9.1f %9.1f %+9.1f %7.2fx  %s\n", l, f, a, a - f, a / f, u }'
}
echo
printf "%-44s %9s %9s %9s %8s\n" "median of $RUNS" floor game "game-floor" ratio
row "first frame, from the program's start" "$F_FIRST" "$A_FIRST" ms
row "first frame, from exec" "$F_LAUNCH" "$A_LAUNCH" ms
row "cards take taps, from the program's start" "$F_FIRST" "$A_TAPS" ms
row "cards take taps, from exec" "$F_LAUNCH" "$A_TAPS_LAUNCH" ms
row "peak RSS at that frame" "$(awk -v k="$F_RSS" 'BEGIN{print k/1024}')" \
  "$(awk -v k="$A_RSS" 'BEGIN{print k/1024}')" MiB
echo "  the cards take taps after $A_FRAMES frames and $A_GAME s of game time (the entrance)"

echo
echo "where the game's start-up goes (median ms of each phase; the floor's beside it):"
for p in window engine content renderer interface scene "first frame" portraits audio "until taps"; do
  a=$(medphase app "$p")
  f=$(medphase floor "$p")
  printf "  %-12s %7s %7s\n" "$p" "$a" "${f:--}"
done

# A match played from the keys: Tab and Enter choose the first card, then number keys put
# tiles in columns and Space claims what the match offers.
play_peak() {
  local data=$WORK/play pid window keys=(1 space 2 space 3 space 4 space)
  "$APP" --data-dir "$data" --count-frames >"$WORK/play.out" 2>"$WORK/play.err" &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 3
  xdotool key --delay 200 Tab Return
  local end=$((SECONDS + PLAY_SECONDS)) k=0
  while ((SECONDS < end)) && kill -0 "$pid" 2>/dev/null; do
    xdotool key "${keys[k % ${#keys[@]}]}"
    k=$((k + 1))
    sleep 0.25
  done
  awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status"
  kill -TERM "$pid"
  wait "$pid" || true
  if grep -q '"status":"start"' "$data/events.jsonl" 2>/dev/null; then
    echo "the match started" >"$WORK/play.started"
  else
    echo "NO match started: the figure is not of play" >"$WORK/play.started"
  fi
}
if ! command -v xdotool >/dev/null; then
  echo "no xdotool (apt-get install xdotool): the peak in play is not measured" >&2
  exit 1
fi
PLAY_RSS=$(play_peak)
echo
echo "peak RSS in play ($PLAY_SECONDS s of a match from the keys, $(tail -n 1 "$WORK/play.err")):"
row "peak RSS in play" "$(awk -v k="$F_RSS" 'BEGIN{print k/1024}')" \
  "$(awk -v k="$PLAY_RSS" 'BEGIN{print k/1024}')" MiB
echo "  $(cat "$WORK/play.started")"

echo
awk -v t="$A_TAPS" -v a="$A_FIRST" -v f="$F_FIRST" -v r="$A_RSS" -v p="$PLAY_RSS" -v fr="$F_RSS" 'BEGIN {
  printf "goal: first frame at most 100 ms above the floor: %+.1f ms, %s\n", a - f,
    a - f <= 100 ? "met" : "NOT met"
  printf "goal: first frame at most 50 ms above the floor: %+.1f ms, %s\n", a - f,
    a - f <= 50 ? "met" : "NOT met"
  printf "goal: cards take taps at most 100 ms above the floor: %+.1f ms, %s\n", t - f,
    t - f <= 100 ? "met" : "NOT met"
  printf "goal: peak RSS in play at most 40 MiB above the floor: %+.1f MiB, %s\n", (p - fr) / 1024,
    (p - fr) / 1024 <= 40 ? "met" : "NOT met"
}'
