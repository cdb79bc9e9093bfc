#!/usr/bin/env bash
# The page's gender choice at rest, upright and on its side, beside the same screens drawn by
# the desktop build at the same size (the screens tool, on Mesa's software GL under Xvfb): one
# game drawn by two renderers must look alike to the visual check's measures.
#   compare_with_desktop.sh SCREENS_TOOL SHOTS_DIR OUT_DIR
set -euo pipefail
tool=$1
shots=$2
out=$3
mkdir -p "$out"
status=0
# The page tests' phone: 390 x 844 points at three pixels each.
for pair in "phone-cards gender_selection 1170x2532" \
  "landscape-cards landscape_gender_selection 2532x1170"; do
  read -r shot screen size <<<"$pair"
  xvfb-run -a -s "-screen 0 2600x2600x24" "$tool" --only "$screen" --size "$size" \
    --against "$shots/$shot.png" --out "$out" || status=1
done
exit $status
