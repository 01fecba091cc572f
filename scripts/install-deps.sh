#!/usr/bin/env bash
# Installs what building and testing Зоревик needs on Debian 12. Idempotent:
# it asks apt only when something is missing.
set -euo pipefail
packages=(
  cmake g++ make pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n qt6-l10n-tools libgl-dev
  fonts-dejavu-core xvfb xauth x11-utils xdotool imagemagick poppler-utils openbox libxcb-damage0-dev
  trayer dunst dbus-daemon dbus-bin
  clang libclang-rt-14-dev help2man dpkg-dev file appstream desktop-file-utils
  # The Russian locale's sources: the manual page is made in Russian.
  locales
  libical-dev python3-icalendar
  # fontconfig's headers: its files are read on a second thread at start-up.
  libfontconfig-dev
  # script(1), for the terminal tests of zorevik-cal (essential on Debian; named for other bases).
  bsdutils
  # Wine's Tahoma, made to Tahoma's metrics: the dialog layouts' own face.
  fonts-wine
)
# Given package names, it installs those instead (the Windows step's own).
[ $# -gt 0 ] && packages=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
