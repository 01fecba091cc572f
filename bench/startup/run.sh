#!/usr/bin/env bash
# Start-up of Zorevik against a bare Qt dialog of the same size, under Xvfb:
# time from exec until the main window is mapped, until its first paint, and
# peak resident memory until then. zorevik_startup_watch times both programs
# from the X server's own events (map, then the first Damage), without
# polling. Runs are interleaved so drifts in the machine hit both alike.
#   bench/startup/run.sh [build-dir] [runs]
# Environment: ZV_BENCH_DISPLAY=:N uses that display number for the private
# Xvfb; ZOREVIK=path times another Zorevik executable (an older build, say);
# ZV_BENCH_OWN_HOLIDAYS=file starts it with that file of the user's own
# holidays (bench/startup/own-holidays.sh N writes one of N).
# Goals: both time ratios (Zorevik / bare) at most 1.3, memory at most 1.15.
set -euo pipefail
BUILD=${1:-build}
RUNS=${2:-41}
BIN=$(cd "$BUILD/bin" && pwd)
ZOREVIK=${ZOREVIK:-$BIN/Zorevik}
command -v Xvfb >/dev/null || { echo "needs Xvfb" >&2; exit 1; }
for f in "$ZOREVIK" "$BIN/zorevik_bare_dialog" "$BIN/zorevik_startup_watch"; do
  [ -x "$f" ] || { echo "build Zorevik, zorevik_bare_dialog and zorevik_startup_watch first ($f)" >&2; exit 1; }
done

WORK=$(mktemp -d)
XVFB_PID=
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$WORK"' EXIT
# A private copy beside a holiday file (and its modules), so no first-run
# message box comes first.
cp "$ZOREVIK" "$WORK/Zorevik"
for m in "$(dirname "$ZOREVIK")"/libzorevik-*.so; do [ -f "$m" ] && cp "$m" "$WORK/"; done
if [ -f "$BIN/Prazdniki.xml" ]; then cp "$BIN/Prazdniki.xml" "$WORK/"; else : >"$WORK/Prazdniki.xml"; fi
export XDG_CONFIG_HOME="$WORK/config" HOME="$WORK" XDG_DATA_HOME="$WORK/data"
if [ -n "${ZV_BENCH_OWN_HOLIDAYS:-}" ]; then
  mkdir -p "$XDG_DATA_HOME/Veltrana/Zorevik"
  cp "$ZV_BENCH_OWN_HOLIDAYS" "$XDG_DATA_HOME/Veltrana/Zorevik/MoiPrazdniki.xml"
fi

DISPLAY_NUM=${ZV_BENCH_DISPLAY:-:$((90 + RANDOM % 100))}
Xvfb "$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=$DISPLAY_NUM QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

declare -a zm zp zr bm bp br
for _ in $(seq "$RUNS"); do
  read -r a b c < <("$BIN/zorevik_startup_watch" "$WORK/Zorevik" 2>/dev/null); zm+=("$a"); zp+=("$b"); zr+=("$c")
  read -r a b c < <("$BIN/zorevik_startup_watch" "$BIN/zorevik_bare_dialog" 2>/dev/null); bm+=("$a"); bp+=("$b"); br+=("$c")
done

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a/b}'; }
ZM=$(median "${zm[@]}"); BM=$(median "${bm[@]}")
ZP=$(median "${zp[@]}"); BP=$(median "${bp[@]}")
ZR=$(median "${zr[@]}"); BR=$(median "${br[@]}")
echo "runs: $RUNS, interleaved (medians)"
echo "exec to mapped window: Zorevik ${ZM} ms, bare dialog ${BM} ms, ratio $(ratio "$ZM" "$BM")"
echo "exec to first paint:   Zorevik ${ZP} ms, bare dialog ${BP} ms, ratio $(ratio "$ZP" "$BP")"
echo "peak RSS:              Zorevik ${ZR} kB, bare dialog ${BR} kB, ratio $(ratio "$ZR" "$BR")"
