# Cross-build for 64-bit Windows with Debian's MinGW-w64 compilers, the
# posix-threads variant named explicitly: installing the win32 variant turns
# the plain x86_64-w64-mingw32-g++ into that one.
#
# The same file builds Qt and libical for Windows (scripts/windows-deps.sh)
# and then the program against them (scripts/windows.sh): given the folder
# those were installed to, as ZOREVIK_WINDOWS_DEPS (a CMake variable or the
# environment's), their prefixes join the find root and pkg-config's search.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DZOREVIK_WINDOWS_DEPS=$HOME/.cache/zorevik/windows-...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZOREVIK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZOREVIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZOREVIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZOREVIK_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZOREVIK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT ZOREVIK_WINDOWS_DEPS AND DEFINED ENV{ZOREVIK_WINDOWS_DEPS})
  set(ZOREVIK_WINDOWS_DEPS "$ENV{ZOREVIK_WINDOWS_DEPS}")
endif()
if(ZOREVIK_WINDOWS_DEPS)
  # try_compile projects get the folder too.
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZOREVIK_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ZOREVIK_WINDOWS_DEPS}/qt ${ZOREVIK_WINDOWS_DEPS}/libical)
  list(APPEND CMAKE_PREFIX_PATH ${ZOREVIK_WINDOWS_DEPS}/qt ${ZOREVIK_WINDOWS_DEPS}/libical)
  # Qt's tools (moc, rcc, uic) are the build machine's own, of the same version.
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
  # Only the Windows libraries' .pc files, never the build machine's.
  set(ENV{PKG_CONFIG_LIBDIR} "${ZOREVIK_WINDOWS_DEPS}/libical/lib/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# Wine runs the test programs, through a wrapper that gives them the
# environment and the DLLs they need (cmake/wine-run.sh).
find_program(ZOREVIK_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZOREVIK_WINE)
  if(ZOREVIK_WINDOWS_DEPS)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${ZOREVIK_WINDOWS_DEPS})
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh -)
  endif()
endif()
