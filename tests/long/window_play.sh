#!/bin/sh
# Every level played once through in a real window under Xvfb, a bot's mouse clicks as the user's,
# the boy on odd levels and the girl on even ones, a lost level retried until it is won. It
# prints a line a level (tries, game seconds, moves) and keeps a picture of every level mid-match
# and of every result in the window tests' folder of the build.
#   tests/long/window_play.sh
# BUILD names the build folder (build/optimised unless given).
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$here/build/optimised}
tests=$build/tests/window/tiletable_window_tests
if [ ! -x "$tests" ]; then
  echo "window_play.sh: $tests is not built (cmake --build --preset optimised)" >&2
  exit 2
fi
cd "$(dirname "$tests")"
exec xvfb-run -a -s "-screen 0 2000x2000x24" "$tests" --gtest_also_run_disabled_tests \
  --gtest_filter='PlayInWindowLong.DISABLED_EveryLevelOnceThroughWithMouseClicks'
