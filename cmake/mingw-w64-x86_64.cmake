# Cross-building 64-bit Windows programs with Debian's mingw-w64 (posix threads, for
# std::thread): cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# (scripts/build-windows does this). Everything is linked statically, so the programs
# need no DLL beyond Windows' own. The tests run under Wine (cmake/wine-run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HREFWISE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HREFWISE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HREFWISE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HREFWISE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HREFWISE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Unicode names of the API (CreateFileW, ...) by default; the wide-character entry point
# and wmain are not used, the programs take UTF-8 arguments through the API.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine, each in the prefix of the run (HREFWISE_WINEPREFIX) or
# in a fresh one of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
