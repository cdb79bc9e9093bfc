#!/usr/bin/env bash
# Makes the page's icons from the game's own art: the lemon of the tile on the stored highlight screen
# (docs/screens/highlight.png, drawn by tools/screens.sh), cut square and scaled. Run again when
# that screen changes; needs Debian's imagemagick.
set -euo pipefail
cd "$(dirname "$0")"
source=../docs/screens/highlight.png
for size in 192 512; do
  /usr/bin/convert "$source" -crop 277x277+396+838 +repage -resize "${size}x${size}" \
    -strip "icon-$size.png"
done
