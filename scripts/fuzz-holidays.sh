#!/bin/sh
# Builds the holiday reader's fuzzer with clang and runs it for N seconds
# (default 60). Exits non-zero when the fuzzer finds anything.
set -eu

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
artifacts="$root/tests/artifacts/fuzz-holidays"

CC=${CC:-clang-14} CXX=${CXX:-clang++-14} cmake -S "$root" -B "$build" \
    -DZOREVIK_FUZZ=ON -DZOREVIK_BUILD_GUI=OFF -DZOREVIK_BUILD_TESTS=OFF -DZOREVIK_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_holiday_loader -j 8

# The seeds stay as they are; what the fuzzer learns goes to a work corpus.
mkdir -p "$build/corpus" "$artifacts"
rm -f "$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-* "$artifacts"/oom-*

status=0
"$build/bin/fuzz_holiday_loader" "$build/corpus" "$root/tests/fuzz/corpus" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict="$root/tests/fuzz/holidays.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 || status=$?

if [ "$status" -ne 0 ] || ls "$artifacts" | grep -q .; then
    echo "fuzz-holidays: findings in $artifacts (exit $status)" >&2
    exit 1
fi
echo "fuzz-holidays: no findings in $seconds s"
