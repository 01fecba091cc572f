#!/usr/bin/env bash
# Зоревик for 64-bit Windows, cross-built on Debian with MinGW-w64 against the
# Qt and libical of scripts/windows-deps.sh (built there on first use):
#   build-windows/                       the build, warnings as errors
#   dist/windows/Zorevik/                the program's folder, runs as it is
#   dist/windows/Zorevik-<ver>-setup.exe its installer (NSIS)
# Run from anywhere:  bash scripts/windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

deps=$(bash scripts/windows-deps.sh | tail -n 1)
bash scripts/install-deps.sh cmake ninja-build pkg-config googletest nsis qt6-translations-l10n \
  binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix

build=build-windows
jobs="${ZOREVIK_JOBS:-$(nproc)}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DZOREVIK_WINDOWS_DEPS="$deps" \
  -DZOREVIK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"

# The folder: our executables and modules, the holiday file, the Qt DLLs and
# the plugins the program loads, Qt's Russian texts, and the MinGW runtime.
dist="$root/dist/windows"
folder="$dist/Zorevik"
rm -rf "$dist"
mkdir -p "$folder"/{platforms,styles,tls,translations}
bin="$build/bin"
cp "$bin/Zorevik.exe" "$bin/zorevik-cal.exe" "$bin"/zorevik-*.dll "$bin/Prazdniki.xml" "$folder/"
for lib in Core Gui Widgets PrintSupport Network; do
  cp "$deps/qt/bin/Qt6$lib.dll" "$folder/"
done
cp "$deps/qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$deps/qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
cp "$deps/qt/plugins/tls/qschannelbackend.dll" "$folder/tls/"
cp /usr/share/qt6/translations/qtbase_ru.qm "$folder/translations/"
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
cp "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll \
  "$folder/"
# Qt finds its plugins and translations beside the program.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$folder/qt.conf"
x86_64-w64-mingw32-strip --strip-unneeded "$folder"/*.exe "$folder"/zorevik-*.dll "$folder"/lib*.dll

# Every DLL a file of the folder imports is in the folder or is Windows' own.
missing=$(bash scripts/windows-imports.sh "$folder")
if [ -n "$missing" ]; then
  echo "windows: not in the folder: $missing" >&2
  exit 1
fi

# The installer.
version=$(sed -n 's/^project(Zorevik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSOURCE="$folder" \
  -DOUTFILE="$dist/Zorevik-$version-setup.exe" -DICON="$root/packaging/windows/zorevik.ico" \
  packaging/windows/installer.nsi
echo "windows: $folder and $dist/Zorevik-$version-setup.exe"
