#!/usr/bin/env bash
# End-to-end run of the real program under a private Xvfb:
#   run-zorevik.sh <Zorevik executable> <artefact folder>
# Starts Zorevik with an empty settings folder, waits for its main window,
# switches pages with Ctrl+2 and Ctrl+3, opens the help window with F1,
# closes the program with Esc and checks the exit status and that nothing but
# the help window's placement was written to the settings. Screenshots of each
# state are left in the artefact folder.
# Exit status 77 (skipped) when the X tools are missing.
set -euo pipefail

prog=$1
out=$2
for tool in Xvfb xwininfo xprop xdotool import; do
  command -v "$tool" >/dev/null || { echo "e2e: needs $tool (scripts/install-deps.sh installs it)" >&2; exit 77; }
done
[ -x "$prog" ] || { echo "e2e: no executable at $prog" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid="" app_pid=""
. "$(dirname "$0")/lib.sh"
trap e2e_cleanup EXIT

fail() {
  echo "e2e: FAILED: $*" >&2
  if [ -s "$out/zorevik.log" ]; then
    echo "--- program output ---" >&2
    cat "$out/zorevik.log" >&2
  fi
  exit 1
}

e2e_start_xvfb 1280x1024x24 || fail "Xvfb did not start"
export DISPLAY=":$display_num"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# A fresh user: empty settings, cache and runtime folders of its own.
e2e_fresh_user

# The X tools print window titles in the locale's charset; the titles are Russian.
xwininfo() { LC_ALL=C.UTF-8 command xwininfo "$@"; }
xprop() { LC_ALL=C.UTF-8 command xprop "$@"; }

# Mapped top-level windows of the program as "id|title|width|height" lines.
windows() {
  xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": ("Zorevik" "Zorevik").*/\1|\2/p' |
    while IFS='|' read -r id title; do
      info=$(xwininfo -id "$id" 2>/dev/null) || continue
      grep -q 'Map State: IsViewable' <<<"$info" || continue
      w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
      h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
      echo "$id|$title|$w|$h"
    done
}

# Waits up to 10 s for a mapped window whose title is $1; prints its line.
wait_window() {
  local line
  for _ in $(seq 100); do
    line=$(windows | awk -F'|' -v t="$1" '$2 == t' | head -n1)
    [ -n "$line" ] && { echo "$line"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# A window's pixels, taken twice until two takes agree (a blinking text
# cursor must not pass for a change of page).
capture() {
  local id=$1 file=$2
  for _ in $(seq 30); do
    import -window "$id" -depth 8 ppm:"$file.a" 2>/dev/null || true
    sleep 0.1
    import -window "$id" -depth 8 ppm:"$file" 2>/dev/null || true
    [ -s "$file" ] && cmp -s "$file" "$file.a" && { rm -f "$file.a"; return 0; }
  done
  rm -f "$file.a"
  [ -s "$file" ]
}

# Sends keys to the main window: focused first, so nothing else takes them.
press() {
  xdotool windowfocus --sync "$main_id"
  xdotool key --clearmodifiers "$@"
}

# Waits up to 5 s until the main window looks different from every file given.
wait_changed() {
  local file=$1
  shift
  for _ in $(seq 25); do
    capture "$main_id" "$file" || return 1
    local same=0
    for old in "$@"; do cmp -s "$file" "$old" && same=1; done
    [ "$same" -eq 0 ] && return 0
    sleep 0.2
  done
  return 1
}

save_png() {
  import -window "$1" "$out/$2.png" 2>/dev/null || fail "cannot take the screenshot $2"
}

"$prog" >"$out/zorevik.log" 2>&1 &
app_pid=$!

main=$(wait_window "Зоревик") || fail "the main window titled \"Зоревик\" did not map"
IFS='|' read -r main_id _ main_w main_h <<<"$main"
# A message box also carries the program's name; the main window is the big one.
[ "$main_w" -ge 600 ] && [ "$main_h" -ge 400 ] ||
  fail "the first window is ${main_w}x${main_h}, not the main window (a message box at start-up?)"
echo "e2e: main window $main_id, ${main_w}x${main_h}, on $DISPLAY"
[ "$(windows | wc -l)" -eq 1 ] || fail "more than one window at start-up: $(windows | tr '\n' ' ')"
xprop -id "$main_id" _NET_WM_NAME | grep -qF '"Зоревик"' || fail "_NET_WM_NAME is not \"Зоревик\""

capture "$main_id" "$work/page1.ppm" || fail "cannot capture the main window"
save_png "$main_id" page1-calendar

press ctrl+2
wait_changed "$work/page2.ppm" "$work/page1.ppm" || fail "Ctrl+2 did not switch the page"
save_png "$main_id" page2-holidays

press ctrl+3
wait_changed "$work/page3.ppm" "$work/page1.ppm" "$work/page2.ppm" || fail "Ctrl+3 did not switch the page"
save_png "$main_id" page3-conversion

press ctrl+1
wait_changed "$work/page1b.ppm" "$work/page2.ppm" "$work/page3.ppm" || fail "Ctrl+1 did not switch back"

press F1
help=""
for _ in $(seq 100); do
  help=$(windows | awk -F'|' '$2 != "Зоревик"' | head -n1)
  [ -n "$help" ] && break
  sleep 0.1
done
[ -n "$help" ] || fail "F1 opened no help window"
IFS='|' read -r help_id help_title _ <<<"$help"
echo "e2e: help window $help_id titled \"$help_title\""
capture "$help_id" "$work/help.ppm" || true
save_png "$help_id" help-window
save_png root screen-with-help

# Esc goes to the main window, which closes the program.
press Escape
e2e_wait_exit || fail "Esc did not close the program within 10 s"
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# Only the help window's placement may have been written.
files=$(cd "$XDG_CONFIG_HOME" && find . -type f | sort)
[ "$files" = "./Veltrana/Zorevik.conf" ] || fail "unexpected files in the settings folder: $files"
cp "$XDG_CONFIG_HOME/Veltrana/Zorevik.conf" "$out/Zorevik.conf"
others=$(grep -v -e '^\[Settings\]$' -e '^Tab3HelpWindow=@ByteArray(.*)$' -e '^$' "$out/Zorevik.conf" || true)
[ -z "$others" ] || fail "settings other than the help window's placement were written: $others"
grep -q '^Tab3HelpWindow=' "$out/Zorevik.conf" || fail "the help window's placement was not saved"

echo "e2e: passed; screenshots in $out"
