#!/usr/bin/env bash
# Cuts the game's icon from its own art: the lemon tile on the stored highlight screen
# (docs/screens/highlight.png, drawn by tools/screens.sh), square, one PNG a size. Needs
# Debian's imagemagick.
#
#   tools/make_icons.sh [--clear-corners] PATTERN SIZE...
#
# PATTERN names each file, {size} standing for the size (folders are made). --clear-corners
# makes the screen behind the tile's rounded corners transparent: a desktop icon sits on any
# background, while the page's icons keep it, as a phone may fill the corners itself.
set -euo pipefail
source="$(cd "$(dirname "$0")/.." && pwd)/docs/screens/highlight.png"
tile=(-crop 277x277+396+838 +repage)
corners=()
if [ "${1:-}" = --clear-corners ]; then
  # Flooded from each corner on the full-size cut, so the scaling smooths the tile's edge.
  corners=(-alpha set -fuzz 25% -fill none)
  for at in 0,0 276,0 0,276 276,276; do corners+=(-draw "color $at floodfill"); done
  shift
fi
[ $# -ge 2 ] || { sed -n '6p' "$0" | sed 's/^# *//' >&2; exit 2; }
pattern=$1
shift
for size in "$@"; do
  out=${pattern//\{size\}/$size}
  mkdir -p "$(dirname "$out")"
  /usr/bin/convert "$source" "${tile[@]}" "${corners[@]}" -resize "${size}x${size}" -strip "$out"
done
