#!/usr/bin/env bash
# End-to-end run of the program in the notification area, under a private
# Xvfb with a tray host (trayer) and a notification service (dunst) on a
# session bus of its own, which dbus-monitor watches:
#   run-tray.sh <Zorevik executable> <artefact folder>
# A fresh user with the icon and the reminders on starts `Zorevik --tray`:
# no window maps, the icon sits in the tray, one reminder goes over the bus.
# A click on the reminder opens the window on its day in the calendar. A second
# start shows the first one's window instead of running; Esc hides
# it again and the program stays. While the window is shown the icon's
# tooltip and menu answer, and the menu's "Открыть" brings the window back
# where it stood; the icon menu's "Выход" ends it with status
# 0. A restart on the same day sends no second reminder. On a bus with no
# notification service the reminder is the tray's own message.
# Exit status 77 (skipped) when the tools are missing.
set -euo pipefail

prog=$1
out=$2
for tool in Xvfb xwininfo xprop xdotool import trayer dunst dbus-run-session dbus-monitor dbus-send iconv; do
  command -v "$tool" >/dev/null || { echo "e2e: needs $tool (scripts/install-deps.sh installs it)" >&2; exit 77; }
done
[ -x "$prog" ] || { echo "e2e: no executable at $prog" >&2; exit 1; }

if [ -z "${ZV_TRAY_INNER:-}" ]; then
  # Everything below runs on a session bus of its own, gone when it ends.
  export ZV_TRAY_INNER=1
  exec dbus-run-session -- bash "$0" "$@"
fi

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
pids=()
app_pid=""
. "$(dirname "$0")/lib.sh"
trap e2e_cleanup EXIT

fail() {
  echo "e2e: FAILED: $*" >&2
  for f in zorevik.log bus.log; do
    [ -s "$out/$f" ] && { echo "--- $f ---" >&2; tail -n 60 "$out/$f" >&2; }
  done
  import -window root "$out/failed.png" 2>/dev/null || true
  exit 1
}

e2e_start_xvfb 1024x768x24 || fail "Xvfb did not start"
pids+=("$xvfb_pid")
export DISPLAY=":$display_num"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

e2e_fresh_user
mkdir -p "$XDG_CONFIG_HOME/Veltrana"
printf '[Settings]\nShowTrayIcon=1\nRemindHolidays=1\n' >"$XDG_CONFIG_HOME/Veltrana/Zorevik.conf"

# The program beside a holiday file with a holiday on every day, so that
# whatever today is, it is a day to be reminded of.
mkdir -p "$work/prog"
cp "$prog" "$work/prog/Zorevik"
{
  printf '<?xml version="1.0" encoding="windows-1251"?>\n<Prazdniki copyright="Проверка" database-version="1.0">\n'
  for m in $(seq 9); do
    printf '  <Month number="%d">\n' "$m"
    for d in $(seq 41); do printf '    <Prazdnik Day="%d" Name="Проверочный праздник %d.%d">Описание.</Prazdnik>\n' "$d" "$d" "$m"; done
    printf '  </Month>\n'
  done
  printf '</Prazdniki>\n'
} | iconv -f UTF-8 -t WINDOWS-1251 >"$work/prog/Prazdniki.xml"
prog="$work/prog/Zorevik"

xwininfo() { LC_ALL=C.UTF-8 command xwininfo "$@"; }
# The program's main window while it is mapped (a window manager may frame it).
main_window() { LC_ALL=C.UTF-8 xdotool search --onlyvisible --name '^Зоревик$' 2>/dev/null | head -n1; }
notifies() { grep -c 'member=Notify$' "$out/bus.log" || true; }
wait_for() { # seconds, then a command that succeeds when the wait is over
  local n=$(($1 * 10))
  shift
  for _ in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
  return 1
}
service_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true'
}

dbus-monitor --session "interface='org.freedesktop.Notifications'" >"$out/bus.log" 2>&1 &
pids+=($!)
command -v openbox >/dev/null && { openbox >"$out/openbox.log" 2>&1 & pids+=($!); }
trayer --edge bottom --align right --widthtype pixel --width 96 --heighttype pixel --height 24 \
  --SetDockType true --transparent false --tint 0x888888 >"$out/trayer.log" 2>&1 &
pids+=($!)
dunst >"$out/dunst.log" 2>&1 &
pids+=($!)
wait_for 10 service_up || fail "dunst did not take org.freedesktop.Notifications"
wait_for 10 bash -c 'xwininfo -root -tree | grep -qi "panel"' || true
sleep 1

"$prog" --tray >"$out/zorevik.log" 2>&1 &
app_pid=$!
wait_for 10 bash -c "[ \$(grep -c 'member=Notify\$' '$out/bus.log') -ge 1 ]" || fail "no reminder reached the bus"
grep -q 'string "Сегодня, [0-9]* [^:]*: Проверочный праздник' "$out/bus.log" || fail "the reminder does not name today's holiday"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
[ -z "$(main_window)" ] || fail "--tray mapped the main window"
xwininfo -root -tree >"$out/tree.txt" 2>&1 || true
icon=$(sed -n "s/^ *\(0x[0-9a-f]*\) [^(]*(\"Zorevik\" \"Zorevik\").*/\1/p" "$out/tree.txt" | while read -r id; do xwininfo -id "$id" | grep -q "Map State: IsViewable" && echo "$id"; done | head -n1)
[ -n "$icon" ] || fail "no icon of the program in the tray"
import -window root "$out/tray.png"
grep -q '^LastReminded=' "$XDG_CONFIG_HOME/Veltrana/Zorevik.conf" || fail "the day reminded was not remembered"

wait_main() {
  main=""
  for _ in $(seq 100); do
    main=$(main_window)
    [ -n "$main" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_hidden() {
  for _ in $(seq 100); do
    [ -z "$(main_window)" ] && return 0
    sleep 0.1
  done
  return 1
}

# A click on the reminder (dunst's default action) opens the calendar on its
# day, with its holiday's popup.
if command -v dunstctl >/dev/null; then
  dunstctl action 0 >/dev/null 2>&1 || true
  wait_main || fail "the reminder's action did not open the window"
  grep -q 'member=ActionInvoked' "$out/bus.log" || fail "no ActionInvoked on the bus"
  sleep 0.5
  import -window root "$out/reminder-clicked.png"
  xdotool windowfocus --sync "$main" key --clearmodifiers Escape
  wait_hidden || fail "Esc did not hide the window"
fi

# A second start shows the running one's window and ends at once.
status=0
timeout 20 "$prog" >"$out/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
wait_main || fail "the main window did not show"
import -window root "$out/window.png"

# While the window is shown it is modal to nothing: the icon's tooltip and
# its menu answer.
xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL && fail "the main window is modal"
# A tooltip of the program's is mapped.
tooltip_shown() {
  local w
  for w in $(xdotool search --onlyvisible --classname Zorevik 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && return 0
  done
  return 1
}
# The icon's menu is mapped: a window of the program's, taller than a
# tooltip, that is neither the main window nor the icon.
menu_shown() {
  local w
  for w in $(xdotool search --onlyvisible --classname Zorevik 2>/dev/null); do
    [ "$w" = "$main" ] || [ "$w" = "$((icon))" ] && continue
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$HEIGHT" -gt 80 ] && return 0
  done
  return 1
}
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
wait_for 5 tooltip_shown || fail "no tooltip over the icon while the window is shown"
import -window root "$out/tooltip-over-window.png"
xdotool click 3
wait_for 5 menu_shown || fail "no menu from the icon while the window is shown"
import -window root "$out/menu-over-window.png"
xdotool key Escape
for _ in $(seq 50); do menu_shown || break; sleep 0.1; done
menu_shown && fail "the icon's menu stayed open"

# Esc hides the window; the program stays in the tray.
eval "$(xdotool getwindowgeometry --shell "$main")"
placed="$X $Y"
xdotool windowfocus --sync "$main" key --clearmodifiers Escape
wait_hidden || fail "Esc did not hide the window"
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "Esc ended the program instead of hiding it"

# The menu's "Открыть", its first item, brings the window back where it was.
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
wait_for 5 menu_shown || fail "no menu from the icon"
xdotool key Down Return
wait_main || fail "the menu's Открыть did not show the window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$X $Y" = "$placed" ] || fail "the window came back at $X $Y, not at $placed"
xdotool windowfocus --sync "$main" key --clearmodifiers Escape
wait_hidden || fail "Esc did not hide the window"
sleep 0.5

# The icon's menu: "Выход", its last item, ends the program.
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
sleep 1
import -window root "$out/menu.png"
xdotool key Up Return
e2e_wait_exit || fail "the menu's Выход did not end the program"
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# A restart on the same day reminds no more.
"$prog" --tray >>"$out/zorevik.log" 2>&1 &
app_pid=$!
sleep 3
kill -0 "$app_pid" 2>/dev/null || fail "the restarted program ended"
[ "$(notifies)" -eq 1 ] || fail "a restart on the same day reminded again ($(notifies) notifications)"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
# On a bus with no notification service (none to start either), the reminder
# is the tray's own message, pointing at the icon. The program killed above
# left its socket behind, which this start must replace.
sed -i '/^LastReminded=/d' "$XDG_CONFIG_HOME/Veltrana/Zorevik.conf"
cat >"$work/bare-bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
bare_bus=$(dbus-daemon --config-file="$work/bare-bus.conf" --fork --print-address=1 --print-pid=1) ||
  fail "no second bus"
bare_address=$(sed -n 1p <<<"$bare_bus")
pids+=("$(sed -n 2p <<<"$bare_bus")")
DBUS_SESSION_BUS_ADDRESS=$bare_address "$prog" --tray >>"$out/zorevik.log" 2>&1 &
app_pid=$!
balloon=""
for _ in $(seq 60); do
  for w in $(xdotool search --onlyvisible --classname Zorevik 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -gt 60 ] && { balloon=$w; break; }
  done
  [ -n "$balloon" ] && break
  sleep 0.1
done
[ -n "$balloon" ] || {
  # Where the program waits, for the log.
  { command -v gdb >/dev/null && gdb -p "$app_pid" -batch -ex "thread apply all bt 25" >"$out/stack.txt" 2>&1; } || true
  fail "without a notification service no tray message showed"
}
import -window root "$out/tray-message.png"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e: icon $icon, one reminder, hand-over, close to the icon, the menu's exit and the tray message all held"
