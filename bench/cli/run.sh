#!/usr/bin/env bash
# Rate of zorevik-cal --json over both Circles (22.09.1868 to 22.09.2156),
# in dates a second and bytes a date, with the shipped holiday file and with
# generated files of 10,000 and 100,000 holidays (the cost a date should not
# grow with the file). Medians of RUNS runs; output goes to /dev/null.
#   bench/cli/run.sh [build-dir] [runs] [other zorevik-cal to compare with]
# Goal: at least 30,600 dates a second (twice the rate of the writer that
# built a JSON document per date), and the same rate whatever the file.
set -euo pipefail
BUILD=${1:-build}
RUNS=${2:-5}
OTHER=${3:-}
CAL="$BUILD/bin/zorevik-cal"
[ -x "$CAL" ] || { echo "build zorevik-cal first" >&2; exit 1; }
SHIPPED="$(dirname "$0")/../../res/Prazdniki.xml"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# A holiday file of $1 holidays spread over the Slavic days, a few per day.
make_file() {
  {
    printf '<?xml version="1.0" encoding="windows-1251"?>\r\n<Prazdniki copyright="bench" database-version="1">\r\n'
    for m in $(seq 9); do
      printf '<Month number="%d">\r\n' "$m"
      awk -v n="$1" -v m="$m" 'BEGIN { for (i = 0; i < n / 9; i++) printf "<Prazdnik Day=\"%d\" Name=\"H%d-%d\">Text %d.</Prazdnik>\r\n", (i * 7) % 40 + 1, m, i, i }'
      printf '</Month>\r\n'
    done
    printf '</Prazdniki>\r\n'
  } >"$WORK/h$1.xml"
}
make_file 10000
make_file 100000

DATES=$("$CAL" --json --from 1868-09-22 --to 2156-09-22 --holidays-file "$SHIPPED" | wc -l)
BYTES=$("$CAL" --json --from 1868-09-22 --to 2156-09-22 --holidays-file "$SHIPPED" | wc -c)

# Median wall seconds of $RUNS runs of the given command.
median() {
  local times=()
  for _ in $(seq "$RUNS"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

report() {
  local label=$1 binary=$2 file=$3
  local t
  t=$(median "$binary" --json --from 1868-09-22 --to 2156-09-22 --holidays-file "$file")
  printf '%-28s %8.3f s  %9.0f dates/s  %7.2f us/date\n' "$label" "$t" "$(echo "$DATES / $t" | bc -l)" \
    "$(echo "$t * 1000000 / $DATES" | bc -l)"
}

echo "$DATES dates, $((BYTES / DATES)) bytes a date"
for f in shipped:"$SHIPPED" 10000:"$WORK/h10000.xml" 100000:"$WORK/h100000.xml"; do
  report "zorevik-cal, ${f%%:*}" "$CAL" "${f#*:}"
  [ -z "$OTHER" ] || report "other, ${f%%:*}" "$OTHER" "${f#*:}"
done
