#!/usr/bin/env bash
# Зоревик for Windows, checked under Wine (a prefix of its own, in
# build-windows/wine): the cross-build and its folder and installer
# (scripts/windows.sh, Qt and libical from the cache or built there), then
#   - the test programs that need no screen, cross-built, under CTest;
#   - zorevik-cal.exe against the Linux build's zorevik-cal on a table of inputs;
#   - Zorevik.exe started from its folder: its window, three pages, F1's help;
#   - the installer, installed and uninstalled silently, leaving nothing.
# Run from anywhere, after the Linux build (bash scripts/test.sh) or without
# it (then zorevik-cal is built in build/ first):  bash scripts/ci-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh wine wine64 xvfb xauth x11-utils xdotool xclip imagemagick fonts-wine
bash scripts/windows.sh

export WINEPREFIX="$PWD/build-windows/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
wineboot --init >/dev/null 2>&1 || true
wineserver -w
# A fresh prefix has no Tahoma that Qt can list; a user's Windows has it in
# its Fonts folder, and so Wine's own Tahoma goes there.
echo "ci-windows: Wine's tahoma.ttf copied into the prefix's Fonts folder"
cp /usr/share/wine/fonts/tahoma.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

# Every cross-built test program but those that draw widgets (label "screen").
ctest --test-dir build-windows --output-on-failure --timeout 600 -j"$(nproc)" -LE screen

[ -x build/bin/zorevik-cal ] || {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target zorevik-cal -j"$(nproc)"
}
bash tests/windows/run-cal.sh build/bin/zorevik-cal dist/windows/Zorevik/zorevik-cal.exe
bash tests/windows/run-program.sh dist/windows/Zorevik build-windows/artifacts/program
bash tests/windows/run-installer.sh dist/windows/Zorevik-*-setup.exe
