#!/usr/bin/env bash
# Every fuzz target for as long as it is given (default ten minutes each, all at once as far as
# the cores allow). Its last line: the inputs run and the coverage of all targets together.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec scripts/fuzz "${1:-600}"
