#!/bin/sh
# Fails when the executable names QtNetwork, QtPrintSupport or libical among
# the libraries loaded at its start: an ELF's NEEDED entries (readelf -d) or
# a PE's import table (objdump -p). The list must be there and name QtCore,
# which the program does load, so a tool that read nothing fails too.
#   loaded-at-start.sh TOOL EXECUTABLE
set -eu
tool=$1
program=$2
case $(basename "$tool") in
*objdump) list=$("$tool" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p') ;;
*) list=$("$tool" -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p') ;;
esac
printf '%s\n' "$list"
printf '%s\n' "$list" | grep -q Qt6Core || { echo "no list of libraries read from $program" >&2; exit 1; }
if printf '%s\n' "$list" | grep -E 'Qt6Network|Qt6PrintSupport|libical'; then
  echo "loaded at start, though a module should bring it" >&2
  exit 1
fi
