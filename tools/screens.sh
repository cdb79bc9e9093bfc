#!/bin/sh
# Draws the screens a player sees into docs/screens/ (menu, gender selection, level 1 with the
# tutorial, a 5 x 4 level mid-match, a highlight, the win and (on level 3) the loss panels, the
# pause screen and the settings over that match) at 1080 x 1920, and the gender choice, level 1
# and the win again at 1920 x 1080, each on a fixed seed at a fixed game time, so a run repeats
# exactly. These are the pictures
# the visual check (ctest -R VisualCheck) compares new builds with: run this when a change to
# the look is meant, look at the pictures, and commit them with the change.
#
#   tools/screens.sh [--only NAME]...    (PRESET=name picks the build preset; dev by default)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${PRESET:-dev}
cd "$root"
[ -f "build/$preset/build.ninja" ] || [ -f "build/$preset/Makefile" ] || cmake --preset "$preset"
cmake --build --preset "$preset" --target tiletable-screens -j 4
# Mesa keeps some memory to the end of the process; the leak checker is told which.
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 2000x2000x24" \
  "build/$preset/tools/tiletable-screens" --out docs/screens "$@"
