#!/usr/bin/env bash
# Qt and libical for 64-bit Windows, built once from Debian's own source
# packages with MinGW-w64 and kept in a cache outside the tree:
#   ${XDG_CACHE_HOME:-~/.cache}/zorevik/windows-qt<ver>-ical<ver>-<hash>
# where the hash covers the versions, the configure lines and the toolchain
# below, so a change to any of them builds afresh and an unchanged one is
# reused. Prints the folder on its last line. The machine's apt setup is left
# alone: the source lists live in the cache and are handed to apt by option.
#   bash scripts/windows-deps.sh            # build or reuse
#   ZOREVIK_JOBS=2 bash scripts/windows-deps.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

bash "$here/scripts/install-deps.sh" qt6-base-dev qt6-base-dev-tools qt6-translations-l10n \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  cmake ninja-build pkg-config perl python3 dpkg-dev

# The Windows Qt is the build machine's Qt version: its moc, rcc and uic
# serve as the host tools.
qt_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)"
ical_version=3.0.16-1
jobs="${ZOREVIK_JOBS:-$(nproc)}"

read -r -d '' toolchain <<'EOF' || true
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# The smallest Qt the program needs: Core, Gui, Widgets, PrintSupport,
# Network (HTTPS through Windows' own schannel) and Test; the windows and
# offscreen platforms (the latter with FreeType, for the widget tests).
# Debian's source has no tablet headers, hence no tablet events.
qt_configure=(-release -shared -xplatform win32-g++ -nomake examples -nomake tests
  -no-icu -no-opengl -no-dbus -no-zstd -no-openssl -schannel -qt-freetype -no-libjpeg
  -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -no-feature-sql -no-feature-concurrent
  -no-feature-xml -no-feature-tabletevent -no-feature-vulkan)
ical_configure=(-DCMAKE_BUILD_TYPE=Release -DSTATIC_ONLY=True -DICAL_GLIB=False
  -DGOBJECT_INTROSPECTION=False -DWITH_CXX_BINDINGS=False -DICAL_BUILD_DOCS=False
  -DLIBICAL_BUILD_TESTING=False -DENABLE_GTK_DOC=False -DUSE_BUILTIN_TZDATA=True)

qt_short="${qt_version%%+*}"
ical_short="${ical_version%%-*}"
hash="$(printf '%s\n' "$qt_version" "$ical_version" "${qt_configure[*]}" "${ical_configure[*]}" "$toolchain" |
  sha256sum | cut -c1-12)"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/zorevik"
deps="$cache_root/windows-qt$qt_short-ical$ical_short-$hash"

if [ -f "$deps/complete" ]; then
  echo "windows-deps: reusing $deps" >&2
  echo "$deps"
  exit 0
fi

work="$cache_root/work-$hash"
rm -rf "$work" "$deps"
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$deps"
printf '%s\n' "$toolchain" >"$work/zorevik-mingw.cmake"

# Debian's sources through a list of our own; the archive's signature is
# checked against the machine's Debian keyring as for any apt download.
cat >"$work/apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache::Archives=$work/apt/archives"
  -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root)
t0=$SECONDS
apt-get "${apt_opts[@]}" update -qq
(cd "$work" && apt-get "${apt_opts[@]}" source -qq --download-only "qt6-base=$qt_version" "libical3=$ical_version")
(cd "$work" && dpkg-source -x --no-check qt6-base_*.dsc qtbase >/dev/null &&
  dpkg-source -x --no-check libical3_*.dsc libical >/dev/null)
echo "windows-deps: sources in $((SECONDS - t0)) s" >&2

t0=$SECONDS
mkdir -p "$work/qt-build"
(cd "$work/qt-build" && "$work/qtbase/configure" -prefix "$deps/qt" "${qt_configure[@]}" \
  -qt-host-path /usr -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/zorevik-mingw.cmake" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/qt-configure.log" 2>&1) ||
  { tail -50 "$work/qt-configure.log" >&2; exit 1; }
cmake --build "$work/qt-build" --parallel "$jobs" >"$work/qt-build.log" 2>&1 ||
  { grep -B5 -A20 -m3 'FAILED\|error:' "$work/qt-build.log" >&2; exit 1; }
cmake --install "$work/qt-build" >/dev/null
echo "windows-deps: Qt in $((SECONDS - t0)) s" >&2

t0=$SECONDS
cmake -S "$work/libical" -B "$work/ical-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/zorevik-mingw.cmake" \
  -DCMAKE_INSTALL_PREFIX="$deps/libical" "${ical_configure[@]}" >"$work/ical.log" 2>&1 &&
  cmake --build "$work/ical-build" --parallel "$jobs" >>"$work/ical.log" 2>&1 &&
  cmake --install "$work/ical-build" >>"$work/ical.log" 2>&1 ||
  { tail -50 "$work/ical.log" >&2; exit 1; }
# A static libical's headers take every call for a DLL import unless told.
sed -i 's/^Cflags: \(.*\)$/Cflags: \1 -DLIBICAL_ICAL_STATIC_DEFINE -DLIBICAL_ICALSS_STATIC_DEFINE -DLIBICAL_VCAL_STATIC_DEFINE/' \
  "$deps/libical/lib/pkgconfig/libical.pc"
echo "windows-deps: libical in $((SECONDS - t0)) s" >&2

# The DLLs are shipped stripped; the build machine's debug data is no use there.
find "$deps/qt" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
touch "$deps/complete"
rm -rf "$work"
echo "$deps"
