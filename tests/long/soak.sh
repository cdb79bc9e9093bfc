#!/bin/sh
# The long form of the soak test: MATCHES matches (1000 unless given) in one run through the
# game's own reloads. After every load the live objects, components, tweens, routines and pooled
# objects must be those of the first load of that level, and the resident memory must stay flat:
# a least-squares slope under 1 KiB a match over the last 900 matches. The last line: matches,
# slope, baseline counts.
#   tests/long/soak.sh [MATCHES] [more options of tiletable-reliability soak]
# BUILD names the build folder (build/optimised unless given: under the address sanitizer freed
# memory is held back, so the memory figure means nothing there).
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$here/build/optimised}
tool=$build/tools/tiletable-reliability
if [ ! -x "$tool" ]; then
  echo "soak.sh: $tool is not built (cmake --build --preset optimised)" >&2
  exit 2
fi
matches=${1:-1000}
[ $# -gt 0 ] && shift
exec "$tool" soak --matches "$matches" "$@"
