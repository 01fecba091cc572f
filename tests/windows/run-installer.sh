#!/usr/bin/env bash
# The installer under Wine, silently, as a user without administrator rights:
# it installs into %LOCALAPPDATA%\Programs\Zorevik with a Start-menu entry and
# an entry in "Programs and Features"; the uninstaller, silently too, takes
# all of it away again: the prefix's files and the user's registry hold no
# trace of the program afterwards (the comparison is of before and after).
#   run-installer.sh SETUP.exe   (WINEPREFIX set, the prefix made)
set -euo pipefail
setup=$1
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "installer under Wine: $*" >&2
  exit 1
}
unix_path() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
reg_text() { # reg_text KEY: the key as text (reg query would print in the console's code page)
  rm -f "$work/key.reg"
  wine reg export "$1" "$work/key.reg" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16LE -t UTF-8 "$work/key.reg" | tr -d '\r'
}
snapshot() { # snapshot NAME: the prefix's files and the user's registry, minus what Wine itself churns
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort) >"$work/$1.files"
  reg_text HKCU | grep -iE 'zorevik|veltrana|Зоревик' | sort >"$work/$1.keys" || true
}

local_app_data=$(unix_path '%LOCALAPPDATA%')
programs=$(unix_path '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs
folder="$local_app_data/Programs/Zorevik"
[ -d "$local_app_data" ] || fail "no %LOCALAPPDATA% in the prefix"
snapshot before

wine "$setup" /S || fail "the silent install failed"
for f in Zorevik.exe zorevik-cal.exe Qt6Core.dll platforms/qwindows.dll translations/qtbase_ru.qm Prazdniki.xml uninstall.exe; do
  [ -f "$folder/$f" ] || fail "not installed: $f"
done
[ -f "$programs/Зоревик.lnk" ] || fail "no Start-menu entry"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorevik'
entry=$(reg_text "$key")
for value in '"DisplayName"="Зоревик"' '"DisplayVersion"="[0-9.]+"' '"Publisher"="Veltrana"' '"UninstallString"=.*uninstall.exe'; do
  grep -qE "$value" <<<"$entry" || fail "Programs and Features lacks $value"
done
# The installed program answers.
wine "$folder/zorevik-cal.exe" --version | grep -q '^zorevik-cal [0-9]' || fail "the installed zorevik-cal does not run"

# The uninstaller copies itself away and returns at once: its work is waited for.
wine "$folder/uninstall.exe" /S || fail "the silent uninstall failed"
for _ in $(seq 120); do
  [ -e "$folder" ] || break
  sleep 0.25
done
wineserver -w
snapshot after
if ! diff "$work/before.files" "$work/after.files" >"$work/files.diff"; then
  fail "files left behind or removed: $(head -20 "$work/files.diff")"
fi
if ! diff "$work/before.keys" "$work/after.keys" >"$work/keys.diff"; then
  fail "registry entries left behind: $(head -20 "$work/keys.diff")"
fi
echo "installer under Wine: silent install and uninstall, nothing left behind"
