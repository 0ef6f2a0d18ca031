# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, POSIX threads variant
# (the game's std::thread needs it). QP_WIN_PREFIX names the folder the
# dependencies were built into (scripts/windows/build_deps.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(DEFINED ENV{QP_WIN_PREFIX})
  set(QP_WIN_PREFIX $ENV{QP_WIN_PREFIX} CACHE PATH "Where the Windows dependencies are installed")
endif()
set(CMAKE_FIND_ROOT_PATH ${QP_WIN_PREFIX} /usr/x86_64-w64-mingw32)
set(CMAKE_PREFIX_PATH ${QP_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No compiler DLL ships: libgcc, libstdc++ and winpthread are linked into each
# program and DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
