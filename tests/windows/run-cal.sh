#!/usr/bin/env bash
# zorevik-cal.exe under Wine against the Linux build's zorevik-cal on a table
# of inputs: the same standard output byte for byte, the same standard error
# and the same exit status. Both read the same holiday file (beside each).
# The DTSTAMP of an iCalendar file is the moment of the export and is left
# out of the comparison.
#   run-cal.sh LINUX_ZOREVIK_CAL WINDOWS_ZOREVIK_CAL_EXE   (WINEPREFIX set)
set -euo pipefail
linux=$1
windows=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One case a line: its arguments split at '|', and after '<' what goes to
# standard input (\n for a line end).
cases=(
  "2026-01-03"
  "03.01.2026|--evening"
  "1868-09-22"
  "2156-09-22"
  "1700-01-01"
  "2026-13-40"
  "--slavic|11 Бейлетъ 7535"
  "--slavic|41 Бейлетъ 7535"
  "--month|1|7535"
  "--month|Бейлетъ|7536"
  "--month|9|7376"
  "--json|2026-01-03"
  "--json|--from|2026-01-01|--to|2026-01-20"
  "--ics|--from|2026-01-01|--to|2026-12-31"
  "--ics-days|--from|2026-03-01|--to|2026-03-10"
  "--holidays"
  "--holidays|--find|Перуна"
  "--version"
  "--no-such-option"
  "-<2026-01-03\n\n03.01.2026\nне дата\n1700-01-01\n"
  "--json|-<2026-02-01\n2026-02-02\n"
)

failures=0
run() { # run NAME PROGRAM ARGS... (standard input from $work/in)
  local name=$1
  shift
  local status=0
  "$@" <"$work/in" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  echo "$status" >"$work/$name.status"
  sed -i 's/^DTSTAMP:.*$/DTSTAMP:-/' "$work/$name.out"
}
for entry in "${cases[@]}"; do
  input=""
  args_text=$entry
  if [[ $entry == *"<"* ]]; then
    args_text=${entry%%<*}
    input=${entry#*<}
  fi
  IFS='|' read -r -a args <<<"$args_text"
  printf '%b' "$input" >"$work/in"
  LC_ALL=C.UTF-8 run linux "$linux" "${args[@]}"
  run windows "$(dirname "$0")/../../cmake/wine-run.sh" - "$windows" "${args[@]}"
  for part in out err status; do
    if ! cmp -s "$work/linux.$part" "$work/windows.$part"; then
      echo "zorevik-cal ${args[*]}: the $part differs" >&2
      diff <(od -c "$work/linux.$part") <(od -c "$work/windows.$part") | head -20 >&2 || true
      failures=$((failures + 1))
    fi
  done
done
echo "zorevik-cal under Wine: ${#cases[@]} inputs, $failures differences"
[ "$failures" -eq 0 ]
