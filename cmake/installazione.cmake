# Install rules for the program, its desktop files, manual page and
# documents, and the CPack setup of the Debian package. Included by the top
# CMakeLists once the soldelle target exists; building the package is left
# to scripts/package.sh, checking it to scripts/check-package.sh.
include(GNUInstallDirs)

# Qt's project setup gives the binary an $ORIGIN search path for libraries
# installed beside it; it has none, and lintian rejects such paths in a package.
set_target_properties(soldelle PROPERTIES INSTALL_RPATH "")
install(TARGETS soldelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compiler's notes, as
# Debian's own packages do: plain strip keeps them.
if(CMAKE_STRIP)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:soldelle>\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SOLDELLE_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SOLDELLE_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon sizes are those cmake/fatti.cmake lists, each in its hicolor folder.
set(SOLDELLE_ICONS "${PROJECT_SOURCE_DIR}/assets/icons/hicolor" CACHE PATH
    "hicolor tree holding <N>x<N>/apps/soldelle.png")
foreach(lato IN LISTS SOLDELLE_LATI_ICONE)
    install(FILES "${SOLDELLE_ICONS}/${lato}x${lato}/apps/soldelle.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lato}x${lato}/apps)
endforeach()

# The manual page and the documents Debian asks of every package, compressed
# as it wants them: the most, and without a name or time in the header.
find_program(SOLDELLE_GZIP gzip REQUIRED)
mark_as_advanced(SOLDELLE_GZIP)
set(documenti "${CMAKE_CURRENT_BINARY_DIR}/documenti")
configure_file(${PROJECT_SOURCE_DIR}/packaging/soldelle.6.in "${documenti}/soldelle.6" @ONLY)
add_custom_command(OUTPUT "${documenti}/soldelle.6.gz"
    COMMAND ${SOLDELLE_GZIP} -9nkf "${documenti}/soldelle.6"
    DEPENDS "${documenti}/soldelle.6"
    VERBATIM)
add_custom_command(OUTPUT "${documenti}/changelog.gz"
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog "${documenti}/changelog"
    COMMAND ${SOLDELLE_GZIP} -9nf "${documenti}/changelog"
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
# The README is what the manual page sends a reader to for more.
add_custom_command(OUTPUT "${documenti}/README.md.gz"
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md "${documenti}/README.md"
    COMMAND ${SOLDELLE_GZIP} -9nf "${documenti}/README.md"
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md
    VERBATIM)
add_custom_target(documenti ALL
    DEPENDS "${documenti}/soldelle.6.gz" "${documenti}/changelog.gz" "${documenti}/README.md.gz")
install(FILES "${documenti}/soldelle.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# DOCDIR would be named after the CMake project, not the package.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright "${documenti}/changelog.gz" "${documenti}/README.md.gz"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/soldelle)

# Notes for lintian on what it would otherwise misread in the package.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME soldelle)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME soldelle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Soldelle")
set(CPACK_PACKAGE_CONTACT "Soldelle <soldelle@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exercise on the value of euro coins, in Italian")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://soldelle.github.io/soldelle/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Soldelle shows a heap of euro coins; the learner types what they are\n"
    "worth on an on-screen keypad and presses Ok. After ten turns a verdict\n"
    "from OTTIMO to NON SUFFICIENTE appears. The program speaks Italian.")
# The Qt libraries come from dpkg-shlibdeps; what is loaded at run time is not
# linked, so it is named here: the X platform plugin (in qt6-qpa-plugins on
# some releases) and the font the window's layout is measured against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
include(CPack)
