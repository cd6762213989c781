#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, address and undefined-behaviour sanitizers) and runs
# every fuzz target for a bounded time. FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
cmake --preset fuzz
shopt -s nullglob
# Only the fuzz programs: the tests are built and run by the other presets.
fuzz_targets=()
for source in tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  fuzz_targets+=("fuzz_${name%_fuzz}")
done
cmake --build --preset fuzz --target "${fuzz_targets[@]}"
targets=(build/fuzz/bin/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets built"
  exit 1
fi
# Each target is one process on one core: as many run at once as the machine has cores
# (FUZZ_JOBS), each for its full time, so that a bigger machine fuzzes the same in less time.
jobs=${FUZZ_JOBS:-$(nproc)}
fuzz_one() {
  local target=$1 name corpus max_len rc=0
  name=$(basename "$target")
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  # Preset files are tens of kilobytes (a complete set about 130 KB); everything else stays small.
  max_len=4096
  case $name in fuzz_preset_* | fuzz_default_data) max_len=262144 ;; esac
  "$target" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/$name-" "$corpus" >"build/fuzz/$name.log" 2>&1 || rc=$?
  echo "$rc" >"build/fuzz/$name.rc"
}
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "== $(basename "$target") for ${seconds}s"
  rm -f "build/fuzz/$(basename "$target").rc"
  fuzz_one "$target" &
done
wait
found=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  echo "== $name"
  tail -n 40 "build/fuzz/$name.log"
  rc=$(cat "build/fuzz/$name.rc" 2>/dev/null || echo 1)
  if [ "$rc" != 0 ]; then
    echo "$name stopped with $rc: a finding (build/fuzz/$name-*) or a crash of the fuzzer"
    found=1
  fi
done
exit $found
