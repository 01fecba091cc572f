#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs them all. Any report ends the test that made it, so the
# run fails. Leak reports from Qt's and the system's libraries are suppressed
# by scripts/lsan.supp; our own code never is.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${ZOREVIK_ASAN_BUILD:-build-asan}
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

# -O1 keeps the instrumented build and the tests quick enough for CI.
cmake -S . -B "$build" -DZOREVIK_SANITIZE=ON -DZOREVIK_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
cmake --build "$build" -j"$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$jobs"
