#!/bin/sh
# Scales the program's 128-pixel icon to the other hicolor sizes. The results
# are committed under packaging/icons/; run again after res/icons/128.png
# changes (needs ImageMagick).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
for size in 16 32 48 64 256; do
  convert "$root/res/icons/128.png" -filter Lanczos -resize "${size}x${size}" \
    -strip -define png:exclude-chunks=date,time PNG32:"$root/packaging/icons/$size.png"
done
