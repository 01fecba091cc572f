#!/usr/bin/env bash
# Builds the program in build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
if [ -x build/bin/Zorevik ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Зоревик needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set); try build/bin/zorevik-cal in a terminal." >&2
    exit 1
  fi
  exec build/bin/Zorevik "$@"
fi
exec build/bin/zorevik-cal "$@"
