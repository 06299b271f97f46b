#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS on its corpus:
#   fuzz/run.sh SECONDS [libFuzzer options...]     e.g. fuzz/run.sh 60, fuzz/run.sh 3600 -max_len=4096
# The build goes to $FUZZ_BUILD_DIR (default build-fuzz). Each target starts from its
# corpus in $FUZZ_BUILD_DIR/fuzz-corpus/<target> (kept between runs), the hand-made
# seeds in fuzz/seeds/, the regression inputs in tests/fixtures/ and (for scenes and
# the module) the generated data of any build. Prints the executions of each run; a crash, hang, leak or
# sanitizer report is printed with the input that caused it (saved in
# $FUZZ_BUILD_DIR/fuzz-findings/) and makes the script exit 1.
set -euo pipefail

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh SECONDS [libFuzzer options...]" >&2
  exit 2
fi
seconds=$1
shift

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}

if [[ ! -f $build/CMakeCache.txt ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DSHOW_BUILD_TESTS=OFF -DSHOW_BUILD_BENCH=OFF -DSHOW_BUILD_FUZZ=ON >/dev/null
else
  cmake -S . -B "$build" -DSHOW_BUILD_FUZZ=ON >/dev/null
fi
if ! grep -qi '^CMAKE_CXX_COMPILER:.*clang' "$build/CMakeCache.txt"; then
  echo "fuzz/run.sh: $build is not a clang build; the fuzz targets need clang" >&2
  exit 1
fi
cmake --build "$build" -j "$jobs" --target fuzz_pcx fuzz_scene fuzz_xm >/dev/null

# The generated data of the first build that has it (the build that runs the tests
# makes it; this script builds no generator of its own).
data=""
for candidate in build/bin/data build*/bin/data; do
  if [[ -d $candidate/gfx && -d $candidate/3ds ]]; then
    data=$candidate
    break
  fi
done

findings="$build/fuzz-findings"
mkdir -p "$findings"
failed=0

# run TARGET SEED_FOLDER FIXTURE_FOLDER DATA_FOLDER EXTENSION [libFuzzer options...]
run() {
  local target=$1 seeds=$2 fixtures=$3 generated=$4 extension=$5
  shift 5
  local corpus="$build/fuzz-corpus/$target" log="$build/fuzz-$target.log"
  mkdir -p "$corpus"
  local inputs=("$corpus" "fuzz/seeds/$seeds")
  # Regression inputs and generated files are read from copies, so a folder holding
  # other files never reaches the fuzzer.
  local extra="$build/fuzz-extra/$target"
  rm -rf "$extra"
  mkdir -p "$extra"
  find "tests/fixtures/$fixtures" -name "*.$extension" -exec cp {} "$extra/" \; 2>/dev/null || true
  if [[ -n $data && -n $generated ]]; then
    find "$data/$generated" -name "*.$extension" -exec cp {} "$extra/" \; 2>/dev/null || true
  fi
  inputs+=("$extra")

  local status=0
  "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" "$@" "${inputs[@]}" >"$log" 2>&1 ||
    status=$?
  local runs rate
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [[ $status -eq 0 ]]; then
    echo "fuzz_$target: ${runs:-?} executions in ${seconds} s (${rate:-?} a second), no crash, hang or leak"
  else
    echo "fuzz_$target: FAILED (exit status $status) after ${runs:-?} executions; log $log"
    grep -E '^==[0-9]+==ERROR|SUMMARY|runtime error|ALARM|Test unit written to|out-of-memory|deadly signal' "$log" |
      head -20 || true
    failed=1
  fi
}

# The generated pictures reach no PCX path the seeds do not, and at 320x240 and more
# each costs a millisecond or more under the sanitizers: the PCX fuzzer runs without
# them, several times as fast (frame_320x240.pcx and scroll_1801x240.pcx stand for
# their sizes). The module's layout check takes the generated module.xm.
run pcx pcx bitmap "" pcx "$@"
run scene scene scenefile 3ds 3ds "$@"
run xm xm platform . xm "$@"
exit $failed
