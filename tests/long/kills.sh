#!/usr/bin/env bash
# The long form of the kill test: 20,000 kills unless given, on the optimised build. It plays a
# copy of the program, so a rebuild meanwhile does not pull it away.
# Usage: tests/long/kills.sh [kills]
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset optimised >/dev/null
cmake --build --preset optimised --target tiletable-sim >/dev/null
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp build/optimised/tools/tiletable-sim "$copy/"
python3 tests/long/kills.py --sim "$copy/tiletable-sim" --content "$PWD/content" --kills "${1:-20000}"
