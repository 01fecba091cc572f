#!/usr/bin/env bash
# Installs the build into a private prefix and runs the end-to-end check on
# the installed program, which must find its holiday file in ../share/zorevik
# (nothing lies beside the installed executable).
#   run-installed.sh <build folder> <artefact folder>
set -euo pipefail

build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/Zorevik bin/zorevik-cal share/zorevik/Prazdniki.xml; do
  [ -e "$prefix/$f" ] || { echo "e2e: the install has no $f" >&2; exit 1; }
done
if [ -e "$prefix/bin/Prazdniki.xml" ]; then
  echo "e2e: Prazdniki.xml was installed beside the executables" >&2
  exit 1
fi

# The terminal companion reads the same file from the same place.
if ! "$prefix/bin/zorevik-cal" --holidays >"$prefix/holidays.txt" 2>&1 || ! [ -s "$prefix/holidays.txt" ]; then
  echo "e2e: the installed zorevik-cal cannot list the holidays:" >&2
  cat "$prefix/holidays.txt" >&2
  exit 1
fi

# Not exec'd: the EXIT trap must still remove the prefix. Its status (77 for
# a skip) is this script's.
status=0
bash "$here/run-zorevik.sh" "$prefix/bin/Zorevik" "$out" || status=$?
exit "$status"
