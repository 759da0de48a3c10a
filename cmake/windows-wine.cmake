# Windows programs the build runs (the picture converter, the tests) run
# under wine, in a wine prefix of this build's own, quietly, and without the
# .NET and HTML engines wine would offer to download. Included before any
# target exists, so every one takes the emulator.
if(NOT SOLDELLE_WINE)
    message(FATAL_ERROR "Building for Windows on this machine needs wine (scripts/windows-deps.sh installs it)")
endif()
set(SOLDELLE_WINEPREFIX ${PROJECT_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env WINEPREFIX=${SOLDELLE_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    ${SOLDELLE_WINE})
