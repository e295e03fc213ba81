# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers (posix thread model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SHOTDATER_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SHOTDATER_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SHOTDATER_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SHOTDATER_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SHOTDATER_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every executable stands alone: libgcc, libstdc++ and winpthread are linked in, so it needs
# no DLL that Windows does not bring itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The static run-time libraries bring their debug information along; a release drops it
# (the executable shrinks from 2.6 MB to 1 MB).
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
