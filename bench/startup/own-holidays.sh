#!/usr/bin/env bash
# Writes a file of N own holidays (half Slavic days, half Gregorian dates) to
# standard output, for run.sh's ZV_BENCH_OWN_HOLIDAYS:
#   bench/startup/own-holidays.sh 1000 > /tmp/own.xml
set -euo pipefail
n=${1:-1000}
echo '<?xml version="1.0" encoding="UTF-8"?>'
echo '<MoiPrazdniki format="1">'
for ((i = 0; i < n; i++)); do
  if ((i % 2 == 0)); then kind=slavic m=$((1 + i % 9)) d=$((1 + i % 41)); else kind=gregorian m=$((1 + i % 12)) d=$((1 + i % 28)); fi
  printf '  <Prazdnik id="bench-%d" kind="%s" month="%d" day="%d" firstYear="1990">\n' "$i" "$kind" "$m" "$d"
  printf '    <Name>Свой праздник номер %d</Name>\n    <Description>Описание.\nВторая строка.</Description>\n  </Prazdnik>\n' "$i"
done
echo '</MoiPrazdniki>'
