# Install rules for the program, its desktop files, manual page and
# documents. Included by the top CMakeLists once the soldelle target exists;
# the Debian package is debian/'s, which installs through these rules and
# brings the documents Debian asks of a package itself; building it is left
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

# The manual page, and below the documents, compressed as Debian wants them:
# the most, and without a name or time in the header.
find_program(SOLDELLE_GZIP gzip REQUIRED)
mark_as_advanced(SOLDELLE_GZIP)
set(documenti "${CMAKE_CURRENT_BINARY_DIR}/documenti")
configure_file(${PROJECT_SOURCE_DIR}/packaging/soldelle.6.in "${documenti}/soldelle.6" @ONLY)
add_custom_command(OUTPUT "${documenti}/soldelle.6.gz"
    COMMAND ${SOLDELLE_GZIP} -9nkf "${documenti}/soldelle.6"
    DEPENDS "${documenti}/soldelle.6"
    VERBATIM)
install(FILES "${documenti}/soldelle.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The documents of an install from source: the copyright file, the changelog
# and the README, which the manual page sends a reader to for more. The
# Debian package leaves them to debhelper, which installs the same from debian/.
option(SOLDELLE_DOCUMENTI "Install the copyright file, the changelog and the README" ON)
set(compressi "${documenti}/soldelle.6.gz")
if(SOLDELLE_DOCUMENTI)
    foreach(origine debian/changelog README.md)
        get_filename_component(documento ${origine} NAME)
        set(origine ${PROJECT_SOURCE_DIR}/${origine})
        add_custom_command(OUTPUT "${documenti}/${documento}.gz"
            COMMAND ${CMAKE_COMMAND} -E copy ${origine} "${documenti}/${documento}"
            COMMAND ${SOLDELLE_GZIP} -9nf "${documenti}/${documento}"
            DEPENDS ${origine}
            VERBATIM)
        list(APPEND compressi "${documenti}/${documento}.gz")
    endforeach()
    # DOCDIR would be named after the CMake project, not the package.
    install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright "${documenti}/changelog.gz" "${documenti}/README.md.gz"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/soldelle)
endif()
add_custom_target(documenti ALL DEPENDS ${compressi})
