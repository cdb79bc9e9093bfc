#!/usr/bin/env bash
# Idle: the game at rest on a screen draws no frame and uses under 1% of a core. Launches the
# game under a virtual X server on a fresh data folder, waits for the gender choice's entrance
# to end, then counts over WINDOW seconds the CPU time the process used (utime + stime from
# /proc/PID/stat) and the frames it drew (the game's --count-frames answers SIGUSR1).
#
#   bench/startup/idle.sh [BUILD_DIR]      (default build/release)
#   SETTLE=4 WINDOW=10 bench/startup/idle.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build/release}
SETTLE=${SETTLE:-4}
WINDOW=${WINDOW:-10}
SCREEN=${SCREEN:-"-screen 0 1080x1920x24"}
if [[ -z ${TILETABLE_UNDER_X:-} ]]; then
  exec env TILETABLE_UNDER_X=1 xvfb-run -a -s "$SCREEN" "$0" "$@"
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$BUILD/app/tiletable" --data-dir "$WORK/data" --count-frames 2>"$WORK/err" &
pid=$!
sleep "$SETTLE"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
frames() {  # the count the game writes on SIGUSR1
  local before
  before=$(grep -c '^frames ' "$WORK/err" || true)
  kill -USR1 "$pid"
  while (($(grep -c '^frames ' "$WORK/err" || true) == before)); do sleep 0.01; done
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
  -v settle="$SETTLE" 'BEGIN {
  cpu = c / hz; wall = t1 - t0
  printf "idle on the gender choice, %.0f s after launch, over %.1f s:\n", settle, wall
  printf "  CPU %.2f s = %.2f%% of a core, %d frames drawn (%d before)\n", cpu, 100 * cpu / wall,
    f1 - f0, f0
  printf "goal: under 1%% CPU and no frame: %s\n", (100 * cpu / wall < 1 && f1 == f0) ? "met" : "NOT met"
}'
