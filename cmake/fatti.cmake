# The facts several parts of the program share, stated once: the coin
# pictures, the icon sizes, the window's design size and its credit. CMake
# uses them for the resource list, the redraw test and the scripts'
# settings; C++ reads them from the generated fatti.h. What each part does
# with them is its own.

# One picture a coin, in the order of the coin table: 2 euro first, 1 cent last.
set(SOLDELLE_MONETE 2euro.gif 1euro.gif 50cent.gif 20cent.gif 10cent.gif 5cent.gif 2cent.gif 1cent.gif)
# Where the window's resources hold them.
set(SOLDELLE_PREFISSO_MONETE /monete)

# The square sizes the same coins are also drawn at, with alpha, for dense
# screens and grown windows.
set(SOLDELLE_LATI_GRANDI 96 144 192 256 384 512)

# The file of a coin's larger drawing at one size, relative to the assets
# folder, in the folder of the larger drawings: the one place that names
# them. Everything else takes the names from here, C++ from fatti.h.
set(SOLDELLE_GRANDI grandi)
function(soldelle_grande variabile moneta lato)
    get_filename_component(nome ${moneta} NAME_WE)
    set(${variabile} ${SOLDELLE_GRANDI}/${nome}-${lato}.png PARENT_SCOPE)
endfunction()

# The square sizes of the application icon under icons/hicolor.
set(SOLDELLE_LATI_ICONE 16 22 24 32 48 64 128 256)
# Those the window carries itself (_NET_WM_ICON), for title bars and task
# switchers, compiled into the program so start-up decodes no PNG: all of
# them would cost a start-up more memory than the whole window. Docks and
# launchers take the larger ones from the installed theme, through the
# desktop entry the window names.
set(SOLDELLE_LATI_ICONA_FINESTRA 16 22 24 32 48 64)
foreach(lato IN LISTS SOLDELLE_LATI_ICONA_FINESTRA)
    if(NOT lato IN_LIST SOLDELLE_LATI_ICONE)
        message(FATAL_ERROR "the window's icon at ${lato} px has no icon file")
    endif()
endforeach()

# The application's id: the desktop entry's file name, which the window gives
# the desktop so it can be matched with that entry.
set(SOLDELLE_ID io.github.soldelle.soldelle)

# The named mutex the program holds on Windows while it runs, which its
# installer and uninstaller look for. With no Global\ prefix it lives in the
# user's session, as the install is the user's own.
set(SOLDELLE_MUTEX ${SOLDELLE_ID})

# The window's credit, in the layout table: the version's first two numbers.
set(SOLDELLE_CREDITO "Soldelle ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")

# The window's client area as it was designed, in twips, and the twips of one
# pixel at 96 dots per inch.
set(SOLDELLE_LARGHEZZA_TWIPS 8340)
set(SOLDELLE_ALTEZZA_TWIPS 5955)
set(SOLDELLE_TWIPS_PER_PIXEL 15)
# In pixels they are the layout's business (disposizione::pixel).

# The larger pictures and the icon files, relative to the assets folder.
# For fatti.h, the same as one row a coin: the files, and the resources.
set(SOLDELLE_MONETE_GRANDI)
set(soldelle_fatti_file_grandi)
set(soldelle_fatti_risorse_grandi)
foreach(moneta IN LISTS SOLDELLE_MONETE)
    set(file)
    set(risorse)
    foreach(lato IN LISTS SOLDELLE_LATI_GRANDI)
        soldelle_grande(grande ${moneta} ${lato})
        list(APPEND SOLDELLE_MONETE_GRANDI ${grande})
        list(APPEND file "\"${grande}\"")
        list(APPEND risorse "\":${SOLDELLE_PREFISSO_MONETE}/${grande}\"")
    endforeach()
    list(JOIN file ", " file)
    list(JOIN risorse ", " risorse)
    string(APPEND soldelle_fatti_file_grandi "    {${file}},\n")
    string(APPEND soldelle_fatti_risorse_grandi "    {${risorse}},\n")
endforeach()
set(SOLDELLE_ICONE)
foreach(lato IN LISTS SOLDELLE_LATI_ICONE)
    list(APPEND SOLDELLE_ICONE icons/hicolor/${lato}x${lato}/apps/soldelle.png)
endforeach()

# fatti.h: the same lists as C++ constants, for the window, the tools and the tests.
list(JOIN SOLDELLE_MONETE "\", \"" soldelle_fatti_monete)
set(soldelle_fatti_risorse ${SOLDELLE_MONETE})
list(TRANSFORM soldelle_fatti_risorse PREPEND ":${SOLDELLE_PREFISSO_MONETE}/")
list(JOIN soldelle_fatti_risorse "\", \"" soldelle_fatti_risorse)
list(JOIN SOLDELLE_LATI_ICONE ", " soldelle_fatti_lati)
list(JOIN SOLDELLE_LATI_ICONA_FINESTRA ", " soldelle_fatti_lati_finestra)
list(JOIN SOLDELLE_LATI_GRANDI ", " soldelle_fatti_grandi)
configure_file(${CMAKE_CURRENT_LIST_DIR}/fatti.h.in ${PROJECT_BINARY_DIR}/fatti/fatti.h @ONLY)
# fatti.sh: the same for the shell scripts that check a build.
list(JOIN SOLDELLE_LATI_ICONE " " soldelle_fatti_lati_sh)
list(JOIN SOLDELLE_LATI_ICONA_FINESTRA " " soldelle_fatti_lati_finestra_sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/fatti.sh.in ${PROJECT_BINARY_DIR}/fatti.sh @ONLY)

add_library(soldelle_fatti INTERFACE)
target_include_directories(soldelle_fatti INTERFACE ${PROJECT_BINARY_DIR}/fatti)
