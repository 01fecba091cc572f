#!/usr/bin/env bash
# Prints the DLLs that the executables and DLLs of a Windows folder import
# but that are neither in that folder nor part of Windows itself, one a line;
# nothing when the folder is complete.
#   bash scripts/windows-imports.sh FOLDER
set -euo pipefail
folder=$1
# Windows' own DLLs, as the program and Qt use them.
system='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|winspool\.drv|ws2_32|imm32|winmm|uxtheme|dwmapi|shlwapi|version|netapi32|userenv|crypt32|secur32|ncrypt|bcrypt|dnsapi|iphlpapi|mpr|msvcrt|setupapi|wtsapi32|authz|d3d9|d3d11|d3d12|dxgi|dcomp|ntdll|shcore|msimg32|dwrite|d2d1|winhttp|usp10|api-ms-win-.*)\.dll$|^winspool\.drv$'
have=$(find "$folder" -iname '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z' | sort -u)
find "$folder" \( -iname '*.exe' -o -iname '*.dll' \) -print0 |
  xargs -0 -n1 x86_64-w64-mingw32-objdump -p | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u |
  while read -r dll; do
    grep -qxF "$dll" <<<"$have" || grep -qE "$system" <<<"$dll" || echo "$dll"
  done
