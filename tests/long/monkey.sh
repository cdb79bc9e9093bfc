#!/bin/sh
# The long form of the monkey test: random taps, drags and keys over the whole game, EVENTS
# (100000 unless given) for each of the 12 levels and both genders. Each run prints its line;
# the last line is the figure: events run, frames, levels x genders, faults.
#   tests/long/monkey.sh [EVENTS] [more options of tiletable-reliability monkey]
# BUILD names the build folder (build/optimised unless given; build/dev runs it under the
# sanitizers, some ten times slower).
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$here/build/optimised}
tool=$build/tools/tiletable-reliability
if [ ! -x "$tool" ]; then
  echo "monkey.sh: $tool is not built (cmake --build --preset optimised)" >&2
  exit 2
fi
events=${1:-100000}
[ $# -gt 0 ] && shift
exec "$tool" monkey --events "$events" "$@"
