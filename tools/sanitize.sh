#!/usr/bin/env bash
# Builds the whole show, its tests and the fuzz targets with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow included, every
# report fatal) in build-sanitize/, runs the test suite there, the offline run of the
# whole show among it, then each fuzz target on its corpus.
#   tools/sanitize.sh [FUZZ_SECONDS]      (default 60; 0 skips the fuzz runs)
# Needs the Debian packages that tools/build.sh installs (clang, libclang-rt-14-dev).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
fuzz_seconds=${1:-60}
if [[ ! $fuzz_seconds =~ ^[0-9]+$ ]]; then
  echo "usage: tools/sanitize.sh [FUZZ_SECONDS]" >&2
  exit 2
fi
build=build-sanitize
jobs=$(nproc)

# The sanitizer flags are the top CMakeLists.txt's SHOW_SANITIZER_FLAGS, which the fuzz
# targets use too.
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOW_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DSHOW_BUILD_TESTS=ON -DSHOW_BUILD_BENCH=OFF -DSHOW_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs"

# Leaks count as failures too; what the show keeps until exit is reachable from its
# globals and is not reported. The music library allocates with new[] and frees with
# free inside itself, which is harmless with the system allocator: that one check is
# off.
export ASAN_OPTIONS=alloc_dealloc_mismatch=0:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The tests that open a real SDL window or sound device load the system's X11, EGL,
# D-Bus and sound libraries, which keep allocations past exit; they run without leak
# detection.
window_tests='^(WindowDisplay|RealTimeRange|WindowFrameRate|TypeAhead|DeviceClock)'
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" -E "$window_tests" || status=1
ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ctest --test-dir "$build" --output-on-failure -j "$jobs" \
  -R "$window_tests" || status=1

if [[ $fuzz_seconds -gt 0 ]]; then
  FUZZ_BUILD_DIR=$build FUZZ_BUILD_JOBS=$jobs fuzz/run.sh "$fuzz_seconds" || status=1
fi
exit $status
