# Draws the pictures afresh into USCITA with the generator MONETE and compares
# each of FILE ("|"-separated, relative paths) with its committed copy under
# ASSETS. Run by CTest with cmake -P; what the pictures look like is the
# generator's business.
cmake_minimum_required(VERSION 3.21)
string(REPLACE "|" ";" file "${FILE}")
file(REMOVE_RECURSE "${USCITA}")
execute_process(COMMAND "${MONETE}" "${USCITA}" RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${esito}")
endif()

set(diversi)
foreach(f IN LISTS file)
    if(NOT EXISTS "${USCITA}/${f}")
        list(APPEND diversi "${f} (not drawn)")
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${ASSETS}/${f}" "${USCITA}/${f}"
                    RESULT_VARIABLE uguali)
    if(NOT uguali EQUAL 0)
        list(APPEND diversi "${f}")
    endif()
endforeach()

# Whatever else the generator draws would be left out of assets/.
file(GLOB_RECURSE tutti RELATIVE "${USCITA}" "${USCITA}/*")
foreach(f IN LISTS tutti)
    if(NOT f IN_LIST file)
        list(APPEND diversi "${f} (drawn, not listed)")
    endif()
endforeach()

list(LENGTH file quanti)
if(diversi)
    list(JOIN diversi ", " diversi)
    message(FATAL_ERROR "differ from assets/: ${diversi}")
endif()
message(STATUS "${quanti} pictures drawn as committed")
