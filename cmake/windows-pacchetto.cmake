# The Windows program and its installer: one static soldelle.exe with its
# icon and version in the resources, and an NSIS installer made by CPack from
# packaging/windows/NSIS.template.in. Included instead of the Linux install
# rules when building for Windows.
set(finestre ${PROJECT_SOURCE_DIR}/packaging/windows)

# A window program (no console), linked with no DLL beside it but Windows'
# own, so it also runs from a USB stick.
set_target_properties(soldelle PROPERTIES WIN32_EXECUTABLE ON)
# Without its symbols in a release: half the size, for a USB stick or a download.
target_link_options(soldelle PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)

# The same bytes from any checkout, in any folder, at any time, given
# SOURCE_DATE_EPOCH in the build's environment: the linker takes it for the
# PE headers' time stamp and rcc for the times the resource tree records; the
# installer records none. The folders the build happened in are kept out
# (the source folder is ".", a build folder outside it "build").
target_compile_options(soldelle_opzioni INTERFACE "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
file(RELATIVE_PATH soldelle_dentro "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
if(soldelle_dentro MATCHES "^\\.\\.")
    target_compile_options(soldelle_opzioni INTERFACE "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()

# The icon from the icon's PNGs (the sizes cmake/fatti.cmake lists).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(SOLDELLE_ICO ${CMAKE_CURRENT_BINARY_DIR}/soldelle.ico)
set(icone ${SOLDELLE_ICONE})
list(TRANSFORM icone PREPEND ${SOLDELLE_ASSETS}/)
add_custom_command(OUTPUT ${SOLDELLE_ICO}
    COMMAND Python3::Interpreter ${finestre}/icona.py ${SOLDELLE_ICO} ${icone}
    DEPENDS ${finestre}/icona.py ${icone}
    COMMENT "Packing the icon into soldelle.ico"
    VERBATIM)
set(SOLDELLE_LICENZA GPL-3.0-or-later)
set(SOLDELLE_MANIFESTO ${CMAKE_CURRENT_BINARY_DIR}/soldelle.manifest)
configure_file(${finestre}/soldelle.manifest.in ${SOLDELLE_MANIFESTO} @ONLY)
configure_file(${finestre}/soldelle.rc.in ${CMAKE_CURRENT_BINARY_DIR}/soldelle.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/soldelle.rc PROPERTIES
    OBJECT_DEPENDS "${SOLDELLE_ICO};${SOLDELLE_MANIFESTO}")
target_sources(soldelle PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/soldelle.rc ${SOLDELLE_ICO})

# Installed flat: the program and its licence in one folder.
install(TARGETS soldelle RUNTIME DESTINATION .)
set(CPACK_SOLDELLE_LICENZA_FILE LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME ${CPACK_SOLDELLE_LICENZA_FILE})

# The name, version and description come from project(); the registry key
# and the names NSIS shows from the install folder's name.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_VENDOR Soldelle)
# The installer's name, also for its test (CPack's own variable names the
# source package by the time tests/ reads it).
set(SOLDELLE_INSTALLATORE Soldelle-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_FILE_NAME ${SOLDELLE_INSTALLATORE})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Soldelle)
set(CPACK_NSIS_MUI_ICON ${SOLDELLE_ICO})
set(CPACK_NSIS_MUI_UNIICON ${SOLDELLE_ICO})
# The installer and the uninstaller look for a running copy by the mutex
# window/avvio.cpp holds, through NSIS's own System plugin.
set(CPACK_SOLDELLE_MUTEX ${SOLDELLE_MUTEX})
# The parts of the installer's script it includes.
set(CPACK_SOLDELLE_NSIS ${finestre})
set(CPACK_SOLDELLE_LICENZA ${SOLDELLE_LICENZA})
# The installer's script runs NSIS once more, and the program that pass makes
# under wine, to write the uninstaller with a version resource of its own.
find_program(SOLDELLE_MAKENSIS makensis NO_CMAKE_FIND_ROOT_PATH)
if(NOT SOLDELLE_MAKENSIS)
    message(FATAL_ERROR "The installer needs NSIS (scripts/windows-deps.sh installs it)")
endif()
set(CPACK_NSIS_EXECUTABLE ${SOLDELLE_MAKENSIS})
# (The build's wine, as a command of one word.)
set(CPACK_SOLDELLE_WINE ${CMAKE_CURRENT_BINARY_DIR}/wine.sh)
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "' '" vino)
file(CONFIGURE OUTPUT ${CPACK_SOLDELLE_WINE} CONTENT "#!/bin/sh\nexec '${vino}' \"$@\"\n" @ONLY)
file(CHMOD ${CPACK_SOLDELLE_WINE} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
# Windows' own scaling of the installer's pages would blur them.
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# CPack takes NSIS.template.in from here instead of its own, which installs
# for all users and asks for administrator rights.
set(CPACK_MODULE_PATH ${finestre})
include(CPack)
