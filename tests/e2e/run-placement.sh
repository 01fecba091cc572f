#!/usr/bin/env bash
# The help window's placement under a real window manager:
#   run-placement.sh <Zorevik executable> <artefact folder>
# Starts a private Xvfb with openbox, then runs the program five times with one
# settings folder: each run opens the help window with F1 and ends with Esc.
# The first run must open the help window beside the main window (the screen
# has room for it); every run must save the same "Tab3HelpWindow" rectangle,
# and from the second run on the window must come back where it was saved.
# The last run also opens a holiday popup and checks that Esc closes it alone.
# Exit status 77 (skipped) when the X tools or openbox are missing.
set -euo pipefail

prog=$1
out=$2
for tool in Xvfb openbox xwininfo xprop xdotool import; do
  command -v "$tool" >/dev/null || { echo "e2e: needs $tool (scripts/install-deps.sh installs it)" >&2; exit 77; }
done
[ -x "$prog" ] || { echo "e2e: no executable at $prog" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid="" wm_pid="" app_pid=""
. "$(dirname "$0")/lib.sh"
trap e2e_cleanup EXIT

fail() {
  echo "e2e: FAILED: $*" >&2
  for log in "$out"/zorevik-*.log; do
    [ -s "$log" ] && { echo "--- $log ---" >&2; cat "$log" >&2; }
  done
  exit 1
}

# A fresh user, the window manager included: folders of its own.
e2e_fresh_user

# openbox is managing the screen once it has set its check window on the root.
start_wm() {
  DISPLAY=":$display_num" openbox --sm-disable >"$out/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do
    DISPLAY=":$display_num" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# A server that another test's server beat to its display number, or a window
# manager that could not open it, means starting both again.
e2e_start_xvfb 2560x1440x24 start_wm || fail "Xvfb with openbox did not start"
export DISPLAY=":$display_num"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

# Waits up to $2 tenths of a second (10 s unless told) for a viewable window of
# the program titled $1; prints its id.
wait_window() {
  for _ in $(seq "${2:-100}"); do
    for id in $(xdotool search --onlyvisible --classname Zorevik 2>/dev/null); do
      [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && { echo "$id"; return 0; }
    done
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# "x y width height" of a window's client area on the screen.
client_rect() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# The holiday popup takes the keyboard when it opens: Esc closes the popup, not
# the program. The day numbers sit 56 px apart in columns and 46 px in rows of
# the month grid; the first holiday found by clicking them in turn is used.
check_popup_keys() {
  local cx cy popup="" col row
  read -r cx cy _ _ <<<"$(client_rect "$main_id")"
  for row in 0 1 2 3 4 5; do
    for col in 0 1 2 3 4 5 6 7 8; do
      xdotool mousemove $((cx + 143 + 56 * col)) $((cy + 209 + 46 * row)) click 1
      sleep 0.3
      popup=$(xdotool search --onlyvisible --classname Zorevik 2>/dev/null | grep -vx -e "$main_id" -e "$help_id" | head -n1 || true)
      [ -n "$popup" ] && break 2
    done
  done
  [ -n "$popup" ] || fail "no day of the month opened a holiday popup"
  import -window root "$out/screen-popup.png" 2>/dev/null || true
  xdotool key --clearmodifiers Escape
  sleep 1
  kill -0 "$app_pid" 2>/dev/null || fail "Esc in the holiday popup ended the program"
  xdotool search --onlyvisible --classname Zorevik 2>/dev/null | grep -qx "$popup" &&
    fail "Esc did not close the holiday popup"
  echo "e2e: the holiday popup took the keyboard and closed on Esc"
}

conf="$XDG_CONFIG_HOME/Veltrana/Zorevik.conf"
saved=()
for run in 1 2 3 4 5; do
  "$prog" >"$out/zorevik-$run.log" 2>&1 &
  app_pid=$!
  main_id=$(wait_window "Зоревик") || fail "run $run: the main window did not map"
  # A window just mapped on a loaded machine may not take the keyboard yet:
  # a key that went nowhere is pressed again, as a user would.
  help_id=""
  for _ in 1 2 3 4 5; do
    xdotool windowfocus --sync "$main_id"
    xdotool key --clearmodifiers F1
    help_id=$(wait_window "Помощь" 40) && break
  done
  [ -n "$help_id" ] || fail "run $run: F1 opened no help window"
  # The client is trimmed once the frame is known; let it settle.
  last="" same=0
  for _ in $(seq 40); do
    now=$(client_rect "$help_id")
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$now
    [ "$same" -ge 5 ] && break
    sleep 0.1
  done
  read -r hx hy hw hh <<<"$(client_rect "$help_id")"
  read -r mx my mw mh <<<"$(client_rect "$main_id")"
  echo "e2e: run $run: main ${mw}x${mh}+${mx}+${my}, help ${hw}x${hh}+${hx}+${hy}"
  import -window root "$out/screen-run$run.png" 2>/dev/null || true
  if [ "$run" -eq 1 ]; then
    # Beside the main window, not over it.
    [ $((hx)) -ge $((mx + mw)) ] || [ $((hx + hw)) -le $((mx)) ] ||
      fail "run 1: the help window (${hw}x${hh}+${hx}+${hy}) covers the main window (${mw}x${mh}+${mx}+${my})"
    first_client="$hw $hh $hx $hy"
  else
    [ "$hw $hh $hx $hy" = "$first_client" ] ||
      fail "run $run: the help window came back as ${hw}x${hh}+${hx}+${hy}, not as $first_client"
  fi

  if [ "$run" -eq 5 ]; then
    check_popup_keys
  fi

  xdotool windowfocus --sync "$main_id"
  xdotool key --clearmodifiers Escape
  e2e_wait_exit || fail "run $run: Esc did not close the program within 10 s"
  [ "$status" -eq 0 ] || fail "run $run: the program ended with status $status"
  value=$(grep '^Tab3HelpWindow=' "$conf" 2>/dev/null) || fail "run $run: no placement was saved"
  echo "e2e: run $run saved $value"
  saved+=("$value")
  [ "$value" = "${saved[0]}" ] || fail "run $run saved ${value#*=}, run 1 saved ${saved[0]#*=}"
done
cp "$conf" "$out/Zorevik.conf"
echo "e2e: passed; five runs saved the same placement"
