#!/usr/bin/env bash
# The calendar core built for 64-bit Windows with MinGW-w64 and its tests run
# under Wine: engine/ with tests/engine and tests/texts, warnings as errors,
# in build-windows/. Installs its own packages (idempotently) and exits
# non-zero on any failure. Run from anywhere:  bash scripts/ci-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh cmake make googletest g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  wine wine64

build=build-windows
rm -rf "$build"
cmake -S . -B "$build" -DZOREVIK_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build "$build" -j"$(nproc)"

# A Wine prefix of our own, made before the tests so that its first start
# (which sets the prefix up) is not counted against a test's time.
export WINEPREFIX="$PWD/$build/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1 || true
ctest --test-dir "$build" --output-on-failure --timeout 600
