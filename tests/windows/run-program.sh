#!/usr/bin/env bash
# Zorevik.exe from its folder under Wine, on a private Xvfb, driven as a user
# would: its window «Зоревик» appears, Ctrl+1..3 show three different pages,
# a second start with the notification area's icon on hands over to the first
# (and ends, still one window), F1 opens «Помощь», whose text, selected and
# copied as a user would (Ctrl+A, Ctrl+C), comes back through the clipboard in
# Cyrillic, and in «Настройки» (Ctrl+S) autostart goes on and off as the Run
# key's value shows, and Esc closes them. Screenshots go to OUT.
#   run-program.sh FOLDER OUT   (WINEPREFIX set, the prefix made)
set -euo pipefail
folder=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
source "$here/../e2e/lib.sh"
trap 'wineserver -k 2>/dev/null || true; e2e_cleanup' EXIT
e2e_start_xvfb 1280x1024x24 || { echo "no Xvfb" >&2; exit 1; }
export DISPLAY=":$display_num" WINEDEBUG=-all
# A Wine session begun without a screen keeps its desktop without one: the
# prefix's session is ended first, so that this one starts on the display.
wineserver -k 2>/dev/null || true
wineserver -w
# Wine renders small unsmoothed text with missing stems: smooth it, as
# Windows does by default.
wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /d 2 /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d 2 /f >/dev/null 2>&1

fail() {
  echo "Zorevik.exe under Wine: $*" >&2
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}
window() { # window TITLE: the id of the program's window of that title, waited for
  local id=""
  for _ in $(seq 120); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.25
  done
  echo "$id"
}

# The icon in the notification area on, as the options dialog stores it:
# then a second start hands over instead of running on its own.
wine reg add 'HKCU\Software\Veltrana\Zorevik\Settings' /v ShowTrayIcon /t REG_DWORD /d 1 /f >/dev/null 2>&1

(cd "$folder" && exec wine ./Zorevik.exe >"$out/zorevik.log" 2>&1) &
pids+=($!)
disown
main=$(window "Зоревик")
[ -n "$main" ] || fail "no window «Зоревик»"
sleep 1
for page in 1 2 3; do
  xdotool key "ctrl+$page" 2>/dev/null
  sleep 1
  import -window "$main" "$out/page$page.png"
done
for pair in "1 2" "2 3" "1 3"; do
  set -- $pair
  differ=$(compare -metric AE "$out/page$1.png" "$out/page$2.png" null: 2>&1 || true)
  [ "${differ%% *}" != 0 ] || fail "pages $1 and $2 look the same"
done

# A second start hands over to the first and ends.
(cd "$folder" && timeout 30 wine ./Zorevik.exe >"$out/second.log" 2>&1) || fail "the second start did not end"
[ "$(xdotool search --name '^Зоревик$' | wc -l)" -eq 1 ] || fail "a second window «Зоревик» opened"

xdotool key F1 2>/dev/null
help=$(window "Помощь")
[ -n "$help" ] || fail "F1 opened no window «Помощь»"
sleep 1
import -window "$help" "$out/help.png"
xdotool key ctrl+a ctrl+c 2>/dev/null
sleep 1
xclip -selection clipboard -o >"$out/help.txt" 2>/dev/null || true
grep -q "Славяно-Арийск" "$out/help.txt" || fail "the help page's text did not come back in Cyrillic: $(head -c 200 "$out/help.txt")"

# Ctrl+S opens the options; "Запускать при входе в систему" clicked and OK
# writes the Run key's value, clicked again takes it away; Esc closes them.
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
autostart_value() {
  rm -f "$work/run.reg"
  wine reg export "$run_key" "$work/run.reg" /y >/dev/null 2>&1 || true
  [ -f "$work/run.reg" ] && iconv -f UTF-16LE -t UTF-8 "$work/run.reg" | tr -d '\r' | sed -n 's/^"Zorevik"=//p'
}
options_closed() {
  for _ in $(seq 40); do
    xdotool search --name '^Настройки$' >/dev/null 2>&1 || return 0
    sleep 0.25
  done
  return 1
}
open_options() {
  xdotool key ctrl+s 2>/dev/null
  options=$(window "Настройки")
  [ -n "$options" ] || fail "Ctrl+S opened no window «Настройки»"
  sleep 1
}
# The switch's and OK's places in the dialog, whose layout is fixed.
toggle_autostart() {
  open_options
  xdotool mousemove --window "$options" 60 350 click 1 2>/dev/null
  sleep 0.5
  import -window "$options" "$out/options-$1.png"
  xdotool mousemove --window "$options" 255 391 click 1 2>/dev/null
  options_closed || fail "OK left the options open"
}
toggle_autostart on
value=$(autostart_value)
[[ $value == *'Zorevik.exe\" --tray"' ]] || fail "no autostart value after turning it on: «$value»"
toggle_autostart off
[ -z "$(autostart_value)" ] || fail "the autostart value stayed after turning it off"
open_options
xdotool key Escape 2>/dev/null
options_closed || fail "Esc left the options open"
echo "Zorevik.exe under Wine: window, three pages, a second start handed over, help in Cyrillic ($(wc -c <"$out/help.txt") bytes of text), autostart on and off"
