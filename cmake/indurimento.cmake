# Hardening of the release build: the flags Debian builds its own packages
# with, asked of dpkg-buildflags so that they follow the release the program
# is built on, added to soldelle_opzioni. Optimisation and debug information
# stay with the build type; sanitizer builds do not include this file.
include(CheckCXXCompilerFlag)

find_program(SOLDELLE_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(SOLDELLE_DPKG_BUILDFLAGS)

set(indurimento_compilazione "")
set(indurimento_collegamento "")
if(SOLDELLE_DPKG_BUILDFLAGS)
    foreach(variabile CPPFLAGS CXXFLAGS LDFLAGS)
        # hardening=+all also asks for immediate binding. dpkg's file prefix
        # map names the folder it runs in, which is the build folder here:
        # the maps below name the source and build folders themselves.
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env
                "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                ${SOLDELLE_DPKG_BUILDFLAGS} --get ${variabile}
            OUTPUT_VARIABLE valore
            OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE esito)
        if(NOT esito EQUAL 0)
            message(FATAL_ERROR "dpkg-buildflags --get ${variabile} failed (${esito})")
        endif()
        separate_arguments(opzioni UNIX_COMMAND "${valore}")
        # -O and -g belong to the build type, which already chose them.
        list(FILTER opzioni EXCLUDE REGEX "^-(O.*|g.*)$")
        if(variabile STREQUAL "LDFLAGS")
            list(APPEND indurimento_collegamento ${opzioni})
        else()
            list(APPEND indurimento_compilazione ${opzioni})
        endif()
    endforeach()
else()
    message(STATUS "dpkg-buildflags not found: only the compiler's own hardening flags are added")
endif()

# Older dpkg releases (Debian 12's) do not give these yet; the compiler may.
foreach(opzione -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "SOLDELLE_HA${opzione}" risultato)
    if(NOT opzione IN_LIST indurimento_compilazione)
        check_cxx_compiler_flag(${opzione} ${risultato})
        if(${risultato})
            list(APPEND indurimento_compilazione ${opzione})
        endif()
    endif()
endforeach()

# The folders the build happened in stay out of the binary (its debug
# information, and the build ID computed over it), so that two checkouts in
# two places build the same bytes: the source folder is ".", a build folder
# outside it "build".
list(APPEND indurimento_compilazione "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
file(RELATIVE_PATH soldelle_dentro "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
if(soldelle_dentro MATCHES "^\\.\\.")
    list(APPEND indurimento_compilazione "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()

# _FORTIFY_SOURCE needs optimisation and warns without it, which -Werror
# turns into an error: it goes only to the optimised build types.
set(fortificazione ${indurimento_compilazione})
list(FILTER fortificazione INCLUDE REGEX "^-[DU]_FORTIFY_SOURCE")
list(FILTER indurimento_compilazione EXCLUDE REGEX "^-[DU]_FORTIFY_SOURCE")

target_compile_options(soldelle_opzioni INTERFACE
    ${indurimento_compilazione}
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${fortificazione}>")
target_link_options(soldelle_opzioni INTERFACE ${indurimento_collegamento})
list(JOIN indurimento_compilazione " " testo)
list(JOIN indurimento_collegamento " " collegamento)
message(STATUS "Hardening: ${testo}; ${fortificazione} when optimised; links with ${collegamento}")
