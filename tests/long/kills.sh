#!/usr/bin/env bash
# The long form of the kill test: 10,000 kills unless given, on the optimised build.
# Usage: tests/long/kills.sh [kills]
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset optimised >/dev/null
cmake --build --preset optimised --target tiletable-sim >/dev/null
exec python3 tests/long/kills.py --sim build/optimised/tools/tiletable-sim --kills "${1:-10000}"
