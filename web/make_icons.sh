#!/usr/bin/env bash
# Makes the page's icons from the game's own art (tools/make_icons.sh). Run again when the
# highlight screen changes.
set -euo pipefail
cd "$(dirname "$0")"
../tools/make_icons.sh 'icon-{size}.png' 192 512
