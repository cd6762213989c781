#!/usr/bin/env bash
# Builds everything, runs every test, then draws the picture gallery for a reviewer into
# build/<preset>/control-gallery/ and the other gallery folders (the README's test command).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
preset=${VOXA_PRESET:-dev}
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
gallery="build/$preset/bin/voxa-gallery"
if [ -x "$gallery" ]; then "$gallery"; fi
