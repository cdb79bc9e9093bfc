#!/usr/bin/env bash
# Idle: the game at rest on a screen draws no frame and uses under 1% of a core. Launches the
# game under a virtual X server on a fresh data folder, waits for the gender choice's entrance
# to end, then counts over WINDOW seconds the CPU time the process used (utime + stime from
# /proc/PID/stat) and the frames it drew (the game's --count-frames answers SIGUSR1).
#
#   bench/startup/idle.sh [BUILD_DIR]      (default build/release)
#   SETTLE=4 WINDOW=10 bench/startup/idle.sh
# Another screen: KEYS are sent (xdotool) after SETTLE, in groups split by "/" with THEN seconds
# after each, e.g. the pause menu in a match:
#   KEYS="Tab Return/Escape" THEN=8 LABEL="the pause menu" bench/startup/idle.sh
# LEVEL=N starts from a save at level N (level 1 is the tutorial, whose arrow bobs while it
# waits: something moves there).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build/release}
SETTLE=${SETTLE:-4}
WINDOW=${WINDOW:-10}
KEYS=${KEYS:-}
THEN=${THEN:-4}
LABEL=${LABEL:-the gender choice}
LEVEL=${LEVEL:-}
SCREEN=${SCREEN:-"-screen 0 1080x1920x24"}
if [[ -z ${TILETABLE_UNDER_X:-} ]]; then
  exec env TILETABLE_UNDER_X=1 xvfb-run -a -s "$SCREEN" "$0" "$@"
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if [[ -n $LEVEL ]]; then
  mkdir -p "$WORK/data"
  printf 'tiletable-prefs 1\ncurrentLevel %d\nend 1\n' "$LEVEL" >"$WORK/data/prefs.txt"
fi
"$BUILD/app/tiletable" --data-dir "$WORK/data" --count-frames 2>"$WORK/err" &
pid=$!
sleep "$SETTLE"
if [[ -n $KEYS ]]; then
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  IFS=/ read -ra groups <<<"$KEYS"
  for group in "${groups[@]}"; do
    # shellcheck disable=SC2086  # a group is several keys
    xdotool key --delay 200 $group
    sleep "$THEN"
  done
fi

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
frames() {  # the count the game writes on SIGUSR1
  local before
  before=$(grep -c '^frames ' "$WORK/err" || true)
  kill -USR1 "$pid"
  local tries=500  # 5 s for the game to answer
  while (($(grep -c '^frames ' "$WORK/err" || true) == before)); do
    ((--tries > 0)) || { echo "idle.sh: the game never said its frame count" >&2; exit 1; }
    sleep 0.01
  done
  grep '^frames ' "$WORK/err" | tail -n 1 | awk '{ print $2 }'
}

f0=$(frames)
c0=$(cpu_ticks)
t0=$EPOCHREALTIME
sleep "$WINDOW"
f1=$(frames)
c1=$(cpu_ticks)
t1=$EPOCHREALTIME
kill -TERM "$pid"
wait "$pid" || true

awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v t0="$t0" -v t1="$t1" -v f0="$f0" -v f1="$f1" \
  -v label="$LABEL" 'BEGIN {
  cpu = c / hz; wall = t1 - t0
  printf "idle on %s, over %.1f s:\n", label, wall
  printf "  CPU %.2f s = %.2f%% of a core, %d frames drawn (%d before)\n", cpu, 100 * cpu / wall,
    f1 - f0, f0
  printf "goal: under 1%% CPU and no frame: %s\n", (100 * cpu / wall < 1 && f1 == f0) ? "met" : "NOT met"
}'
