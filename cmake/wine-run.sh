#!/bin/sh
# Runs a Windows program under Wine, as CTest's emulator for the cross-build:
#   wine-run.sh DEPS PROGRAM.exe ARGS...
# DEPS is the folder scripts/windows-deps.sh filled ("-" for none): its Qt
# DLLs and plugins are found through WINEPATH, with the MinGW runtime's. The
# prefix is $WINEPREFIX when set, else one beside the build (made on first use).
# Wine hands a Windows program no QT_* variable of the Linux environment, so
# those given here are set inside, by cmd, before the program starts.
set -eu
deps=$1
shift
program=$1
shift

if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX="$(cd "$(dirname "$program")/.." && pwd)/wine"
  export WINEPREFIX
fi
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
[ -d "$WINEPREFIX" ] || "$wine" wineboot --init >/dev/null 2>&1 || true

# The runtime DLLs of Debian's posix MinGW-w64.
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
path="Z:$gcc_dir;Z:/usr/x86_64-w64-mingw32/lib"
if [ "$deps" != "-" ]; then
  path="Z:$deps/qt/bin;$path"
  export QT_PLUGIN_PATH="$deps/qt/plugins"
fi
export WINEPATH="$path${WINEPATH:+;$WINEPATH}"

# The QT_* settings, and the tests' own, are set inside by a batch file
# (absolute paths become Windows paths) that then starts the program with
# each argument quoted; the program's exit status comes back as cmd's.
winpath() {
  case $1 in
  /*) printf 'Z:%s' "$1" | tr / '\\' ;;
  *) printf '%s' "$1" ;;
  esac
}
batch=$(mktemp --suffix=.bat)
trap 'rm -f "$batch"' EXIT
{
  printf '@echo off\r\n'
  for name in $(env | sed -n 's/^\(QT_[A-Za-z_]*\|ZOREVIK_[A-Z_]*\|GTEST_[A-Z_]*\|TZ\|LANG\)=.*/\1/p'); do
    eval "value=\${$name}"
    printf 'set "%s=%s"\r\n' "$name" "$(winpath "$value" | sed 's/%/%%/g')"
  done
  printf '"%s"' "$(winpath "$(cd "$(dirname "$program")" && pwd)/$(basename "$program")")"
  for arg in "$@"; do
    printf ' "%s"' "$(printf '%s' "$arg" | sed 's/%/%%/g')"
  done
  printf '\r\nexit /b %%ERRORLEVEL%%\r\n'
} >"$batch"
"$wine" cmd /c "$(winpath "$batch")"
