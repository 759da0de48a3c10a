# Windows programs the build runs (the picture converter, the tests) run
# under wine, in a wine prefix of this build's own. Included before any
# target exists, so every one takes the emulator.
# Debian's wine64 package has its loader outside PATH.
find_program(SOLDELLE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT SOLDELLE_WINE)
    message(FATAL_ERROR "Building for Windows on this machine needs wine (scripts/windows-deps.sh installs it)")
endif()
set(SOLDELLE_WINEPREFIX ${PROJECT_BINARY_DIR}/wine)
# Quiet; no download of wine's .NET and HTML engines; and no menu entries,
# file types and icons for what it installs, which wine would otherwise
# write into the desktop of the user running the build.
set(SOLDELLE_WINE_AMBIENTE WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env WINEPREFIX=${SOLDELLE_WINEPREFIX} ${SOLDELLE_WINE_AMBIENTE} ${SOLDELLE_WINE})

# The tests wait on it for wine to finish its work in their prefixes.
find_program(SOLDELLE_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT SOLDELLE_WINESERVER)
    message(FATAL_ERROR "Building for Windows on this machine needs wine's wineserver (scripts/windows-deps.sh installs it)")
endif()

# Two programs started at once in a prefix that does not exist yet both set
# it up, and one of them fails; so the prefix is made here, before any build
# step can run two of them.
if(NOT EXISTS ${SOLDELLE_WINEPREFIX}/system.reg)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${SOLDELLE_WINEPREFIX} ${SOLDELLE_WINE_AMBIENTE}
                ${SOLDELLE_WINE} wineboot --init
        RESULT_VARIABLE esito OUTPUT_QUIET ERROR_VARIABLE errori)
    if(NOT esito EQUAL 0)
        message(FATAL_ERROR "wine could not make its prefix in ${SOLDELLE_WINEPREFIX}: ${errori}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${SOLDELLE_WINEPREFIX} ${SOLDELLE_WINESERVER} -w)
endif()
