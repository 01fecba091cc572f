# Cross-build for 64-bit Windows with Debian's MinGW-w64 compilers, the
# posix-threads variant named explicitly: installing the win32 variant turns
# the plain x86_64-w64-mingw32-g++ into that one. The test programs are
# linked statically, so they need no runtime DLL beside them, and run under
# Wine when CTest starts them.
#   cmake -S . -B build-windows -DZOREVIK_CORE_ONLY=ON \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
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

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Wine runs the test programs: wine64 where it is installed on its own,
# else the wine launcher (which picks the 64-bit loader for these).
find_program(ZOREVIK_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZOREVIK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZOREVIK_WINE})
endif()
