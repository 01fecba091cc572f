#!/usr/bin/env bash
# Builds the Debian package from an existing build folder (default build/) and
# checks that it carries the programs, the data and the desktop integration,
# and that its metadata validate.
#   ci-package.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/zorevik_*.deb | head -n1)
echo "ci-package: $deb"
dpkg-deb -I "$deb" | sed -n 's/^ \(Package\|Version\|Depends\|Recommends\):/&/p'

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
missing=0
for f in /usr/bin/Zorevik /usr/bin/zorevik-cal /usr/share/zorevik/Prazdniki.xml \
  /usr/share/applications/ru.veltrana.zorevik.desktop /usr/share/metainfo/ru.veltrana.zorevik.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/zorevik.svg /usr/share/man/man1/zorevik-cal.1.gz \
  /usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/zorevik.png; do
  grep -qxF "$f" <<<"$contents" || { echo "ci-package: the package lacks $f" >&2; missing=1; }
done
# The modules that bring the network, printing and the export on first use.
for m in libzorevik-online.so libzorevik-print.so libzorevik-ics.so; do
  grep -qE "^/usr/lib/(.*/)?zorevik/$m\$" <<<"$contents" || { echo "ci-package: the package lacks $m" >&2; missing=1; }
done
[ "$missing" -eq 0 ]
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "ci-package: no Qt dependency computed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$work/usr/share/metainfo/ru.veltrana.zorevik.metainfo.xml"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/usr/share/applications/ru.veltrana.zorevik.desktop"
fi
echo "ci-package: passed"
