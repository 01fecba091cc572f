#!/bin/sh
# Runs a Windows program under Wine, as CTest's emulator for the cross-build:
#   wine-run.sh DEPS PROGRAM.exe ARGS...
# DEPS is the folder scripts/windows-deps.sh filled ("-" for none): its Qt
# DLLs and plugins are found through WINEPATH, with the MinGW runtime's. The
# prefix is $WINEPREFIX when set, else one beside the build (made on first use).
# Wine hands a Windows program no QT_* variable of the Linux environment, so
# those given here are set inside by a starter of ours (below).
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

# The QT_* settings, which Wine keeps from a Windows program, go in through
# the starter built beside the test programs (tests/support/WineEnv.cpp), as
# ZVWINE_<name>; absolute paths become Windows paths.
winpath() {
  case $1 in
  /*) printf 'Z:%s' "$1" | tr / '\\' ;;
  *) printf '%s' "$1" ;;
  esac
}
starter="$(dirname "$program")/zorevik_wine_env.exe"
names=$(env | sed -n 's/^\(QT_[A-Za-z_]*\)=.*/\1/p')
if [ -n "$names" ] && [ -f "$starter" ]; then
  for name in $names; do
    eval "value=\${$name}"
    export "ZVWINE_$name=$(winpath "$value")"
  done
  exec "$wine" "$starter" "$(winpath "$(cd "$(dirname "$program")" && pwd)/$(basename "$program")")" "$@"
fi
exec "$wine" "$program" "$@"
