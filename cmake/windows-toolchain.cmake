# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (its posix
# thread model, which std::thread needs). Used both to build Qt itself and to
# build the program against that Qt, whose prefix comes in SOLDELLE_QT
# (what scripts/qt-windows.sh prints). How the build runs the Windows
# programs it makes is the project's (cmake/windows-wine.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(soldelle_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${soldelle_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${soldelle_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${soldelle_mingw}-windres)
# The MinGW runtime (libstdc++, libgcc, winpthreads) linked into every
# program: one .exe runs on its own, from a USB stick or under wine, with no
# DLL beside it but Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Headers, libraries and packages only from the Windows side, programs only
# from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${soldelle_mingw})
if(SOLDELLE_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${SOLDELLE_QT})
    list(APPEND CMAKE_PREFIX_PATH ${SOLDELLE_QT})
endif()
# The checks CMake compiles on the way need the same roots.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SOLDELLE_QT)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
