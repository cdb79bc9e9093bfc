#!/usr/bin/env bash
# Two or more builds of the game side by side with the floor (the bare window), in one run under
# one virtual X server: floor, then each game in turn, RUNS times. Prints, for each game, the
# median of its first frame, of its lead over the floor's first frame in the same round, and of
# each phase of its start-up.
#
#   bench/startup/compare.sh FLOOR GAME...       e.g. an earlier build's app/tiletable copied aside
#   RUNS=11 bench/startup/compare.sh ...
set -euo pipefail
cd "$(dirname "$0")/../.."
RUNS=${RUNS:-9}
SCREEN=${SCREEN:-"-screen 0 1080x1920x24"}
if (($# < 2)); then
  echo "usage: bench/startup/compare.sh FLOOR GAME..." >&2
  exit 2
fi
if [[ -z ${TILETABLE_UNDER_X:-} ]]; then
  exec env TILETABLE_UNDER_X=1 xvfb-run -a -s "$SCREEN" "$0" "$@"
fi
source bench/startup/figures.sh
FLOOR=$1
shift
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

echo "floor and $# games, $RUNS rounds in turn, $(nproc) cores, $(date -u +%FT%TZ)"
for ((i = 1; i <= RUNS; ++i)); do
  "$FLOOR" >"$WORK/floor.$i" 2>/dev/null
  k=0
  for game in "$@"; do
    k=$((k + 1))
    "$game" --content content --data-dir "$WORK/data.$k.$i" --startup-report \
      >"$WORK/game.$k.$i" 2>/dev/null || { echo "the game failed: $game" >&2; exit 1; }
  done
done

first() { value "$1" startup.first_frame_ms; }
printf "%-44s %9s %9s\n" "median of $RUNS, ms" "first" "lead"
printf "%-44s %9s\n" "floor" "$(for ((i = 1; i <= RUNS; ++i)); do first "$WORK/floor.$i"; done | median)"
k=0
for game in "$@"; do
  k=$((k + 1))
  lead=$(for ((i = 1; i <= RUNS; ++i)); do
    awk -v g="$(first "$WORK/game.$k.$i")" -v f="$(first "$WORK/floor.$i")" 'BEGIN { print g - f }'
  done | median)
  printf "%-44s %9s %+9.1f\n" "$game" \
    "$(for ((i = 1; i <= RUNS; ++i)); do first "$WORK/game.$k.$i"; done | median)" "$lead"
  for p in window engine content renderer interface portraits scene audio "first frame"; do
    printf "  %-42s %9s\n" "$p" \
      "$(for ((i = 1; i <= RUNS; ++i)); do phase "$WORK/game.$k.$i" "$p"; done | median)"
  done
done
