#!/usr/bin/env bash
# Configures and builds a built tree once more and fails when that compiled or linked anything:
# a start of the program on an unchanged tree must cost a configure and an empty build, no more.
# Usage: scripts/check_rebuild.sh PRESET (the tree must have been built with that preset).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: check_rebuild.sh PRESET}
cmake --preset "$preset" >/dev/null
out=$(cmake --build --preset "$preset")
# Ninja names every step it runs as "[n/m] what". The check of the globbed folders runs at every
# build by design and changes nothing when no file was added or removed; any other step is work
# that the earlier build had already done.
steps=$(grep -E '^\[[0-9]+/[0-9]+\]' <<<"$out" | grep -v 'Re-checking globbed directories' || true)
if [ -n "$steps" ]; then
  echo "a second configure and build of an unchanged tree ($preset) still did work:"
  echo "$steps" | head -20
  echo "($(wc -l <<<"$steps") steps)"
  exit 1
fi
echo "a second configure and build of an unchanged tree ($preset) did nothing"
