#!/usr/bin/env bash
# The package unpacked into an empty folder (dpkg -x, as a player without root could): it holds
# what the desktop looks for where Debian keeps it, and both programs run from there on the
# content they carry, headless and in a window under a virtual X server.
#   tests/package/unpacked_runs.sh DEB
set -euo pipefail
deb=$1
fail() {
  echo "package test: $*" >&2
  exit 1
}
[ -f "$deb" ] || fail "no package at $deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg -x "$deb" "$root"
games=$root/usr/games
content=$root/usr/share/games/tiletable/content

for file in usr/games/tiletable usr/games/tiletable-sim \
  usr/share/games/tiletable/content/levels.json \
  usr/share/games/tiletable/content/fonts/fontawesome-webfont.ttf \
  usr/share/applications/org.tiletable.Tiletable.desktop usr/share/doc/tiletable/copyright \
  usr/share/doc/tiletable/changelog.gz; do
  [ -f "$root/$file" ] || fail "the package holds no /$file"
done
for size in 48 64 128 256 512; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/tiletable.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not $size square"
done
desktop=$root/usr/share/applications/org.tiletable.Tiletable.desktop
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx 'Categories=Game;LogicGame;BoardGame;' "$desktop" ||
  fail "the desktop entry is not in the games' puzzle and board categories"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metainfo"
# The tree as a whole: the metainfo with the desktop entry it names.
appstreamcli validate-tree --no-net "$root" >"$work/appstream" 2>&1 ||
  fail "the metainfo does not validate: $(cat "$work/appstream")"
[ "$(grep -c '<screenshot[ >]' "${metainfo[0]}")" -ge 2 ] ||
  fail "the metainfo shows fewer than two screenshots"

# The manual pages are each program's own --help: an option, and a command, are in them.
for entry in "tiletable:--data-dir" "tiletable-sim:differential"; do
  page=$root/usr/share/man/man6/${entry%%:*}.6.gz
  [ -f "$page" ] || fail "no manual page for ${entry%%:*}"
  option=${entry#*:}
  zcat "$page" | grep -q -- "${option//-/\\\\-}" || fail "the manual of ${entry%%:*} lacks $option"
  zcat "$page" | grep -qx '.SH SYNOPSIS' || fail "the manual of ${entry%%:*} has no synopsis"
done

# The shared libraries' packages are named, from what the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libstdc++6; do
  [[ $depends == *"$needed "* || $depends == *"$needed," || $depends == *"$needed" ]] ||
    fail "Depends names no $needed: $depends"
done

# The programs, run from the unpacked copy with a home of their own.
export HOME=$work/home XDG_DATA_HOME=$work/home/share
mkdir -p "$HOME"
"$games/tiletable-sim" play --levels 1 --data-dir "$work/sim-data" >"$work/sim" 2>&1 ||
  fail "tiletable-sim play failed: $(cat "$work/sim")"
grep -q 'saved level 2' "$work/sim" ||
  fail "tiletable-sim did not finish level 1: $(cat "$work/sim")"
"$games/tiletable" --headless --frames 60 --data-dir "$work/game-data" >"$work/game" 2>&1 ||
  fail "tiletable --headless failed: $(cat "$work/game")"
grep -qF "content from $content" "$work/game" ||
  fail "tiletable did not read the unpacked content: $(cat "$work/game")"
xvfb-run -a -s "-screen 0 1280x1024x24" "$games/tiletable" --size 540x960 \
  --screenshot "$work/first-frame.png" --data-dir "$work/window-data" >"$work/window" 2>&1 ||
  fail "tiletable in a window failed: $(cat "$work/window")"
[ "$(identify -format '%w' "$work/first-frame.png")" -ge 540 ] ||
  fail "the window drew no picture of its first frame"

# Without that content the copy looks nowhere near the sources or the build (where no package
# is installed, which would rightly be found).
if [ ! -e /usr/share/games/tiletable/content ]; then
  mv "$content" "$content.away"
  if "$games/tiletable-sim" play --levels 1 --data-dir "$work/sim-data-2" >"$work/sim" 2>&1; then
    fail "tiletable-sim ran without its content: $(cat "$work/sim")"
  fi
fi
echo "package test: $deb unpacks and runs"
