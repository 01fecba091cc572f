#!/usr/bin/env bash
# Start-up of Zorevik against a bare Qt dialog of the same size, under Xvfb:
# time from exec until the main window is mapped, and peak resident memory
# until then. Runs are interleaved so drifts in the machine hit both alike.
#   bench/startup/run.sh [build-dir] [runs]
# Goal: both ratios (Zorevik / bare) at most 1.3.
set -euo pipefail
BUILD=${1:-build}
RUNS=${2:-10}
BIN=$(cd "$BUILD/bin" && pwd)
for tool in Xvfb xwininfo /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[ -x "$BIN/Zorevik" ] && [ -x "$BIN/zorevik_bare_dialog" ] || { echo "build Zorevik and zorevik_bare_dialog first" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
# A private copy beside a holiday file, so no first-run message box comes first.
cp "$BIN/Zorevik" "$WORK/Zorevik"
if [ -f "$BIN/Prazdniki.xml" ]; then cp "$BIN/Prazdniki.xml" "$WORK/"; else : >"$WORK/Prazdniki.xml"; fi
export XDG_CONFIG_HOME="$WORK/config" HOME="$WORK"

DISPLAY_NUM=:$((90 + RANDOM % 100))
Xvfb "$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=$DISPLAY_NUM QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

# Prints "<milliseconds to mapped> <peak RSS in kB>" for one start of $1 whose window is titled $2.
measure() {
  local prog=$1 title=$2 out="$WORK/time.$$"
  local t0 t1 id=""
  t0=$(date +%s%N)
  /usr/bin/time -v -o "$out" "$prog" >/dev/null 2>&1 &
  local tpid=$!
  while :; do
    id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}' | head -n1 || true)
    if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; then break; fi
    if ! kill -0 "$tpid" 2>/dev/null; then echo "$prog ended before showing its window" >&2; return 1; fi
  done
  t1=$(date +%s%N)
  pkill -TERM -P "$tpid" || true
  wait "$tpid" 2>/dev/null || true
  echo "$(( (t1 - t0) / 1000000 )) $(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$out")"
}

declare -a zt zr bt br
for i in $(seq "$RUNS"); do
  read -r a b < <(measure "$WORK/Zorevik" "Зоревик"); zt+=("$a"); zr+=("$b")
  read -r a b < <(measure "$BIN/zorevik_bare_dialog" "BareDialog"); bt+=("$a"); br+=("$b")
done

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
ZT=$(median "${zt[@]}"); BT=$(median "${bt[@]}"); ZR=$(median "${zr[@]}"); BR=$(median "${br[@]}")
echo "runs: $RUNS (medians)"
echo "time to mapped window: Zorevik ${ZT} ms, bare dialog ${BT} ms, ratio $(awk -v a="$ZT" -v b="$BT" 'BEGIN {printf "%.2f", a/b}')"
echo "peak RSS:              Zorevik ${ZR} kB, bare dialog ${BR} kB, ratio $(awk -v a="$ZR" -v b="$BR" 'BEGIN {printf "%.2f", a/b}')"
