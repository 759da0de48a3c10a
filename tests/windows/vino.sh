# Sourced by the tests that run Windows programs under wine, after
# scripts/xvfb.sh and iniziaLavoro: a fresh wine prefix of the test's own in
# $cartella, ended with the test, and a virtual X server to show on.
#
#   preparaVino   empties $cartella, makes the prefix there with $wine (and
#                 $wineserver, the one the build found), as Windows 10,
#                 starts Xvfb; errore when wine does not start; from then on
#                 a command that fails unexpectedly is named with its line
#   testi         what the windows on the screen say, through $testiExe
#                 (tests/windows/testi.cpp)
#   aspettaTesto TEXT, aspettaSenza TEXT
#                 wait until a window says TEXT, or none does; errore after
#                 half a minute
#   finestreX TITLE, tasto WINDOW KEY
#                 the X windows of that title; a key to one of them

preparaVino() {
    rm -rf "$cartella"
    mkdir -p "$cartella"
    # Wine quiet and kept off the desktop comes with the test's environment.
    export WINEPREFIX=$cartella/prefisso
    trap fineVino EXIT
    # A command that fails where none should says which, before set -e
    # ends the test (in the functions and subshells too).
    set -E
    trap 'echo "$nomeLavoro: line $LINENO: \"$BASH_COMMAND\" ended with status $?" >&2' ERR

    avviaXvfb "$lavoro" 1024x768 || errore "no virtual X server"
    "$wine" wineboot --init >"$cartella/wineboot.log" 2>&1 || errore "wineboot failed: $(cat "$cartella/wineboot.log")"
    # Debian's wine makes a Windows 7 prefix, where the installer stops.
    "$wine" reg add 'HKCU\Software\Wine' /v Version /d win10 /f >>"$cartella/wineboot.log" 2>&1 ||
        errore "wine cannot be set to Windows 10: $(cat "$cartella/wineboot.log")"
    "$wineserver" -w
}

fineVino() {
    fineLavoro
    "$wineserver" -k 2>/dev/null || true
}

# The texts of the windows on the screen (testi.cpp); waiting for one.
testi() { "$wine" "$testiExe" 2>/dev/null | tr -d '\r'; }
aspettaTesto() {
    for _ in $(seq 150); do
        testi >"$cartella/testi.txt"
        if grep -qF "$1" "$cartella/testi.txt"; then return 0; fi
        sleep 0.2
    done
    errore "no window says \"$1\"; they say: $(cat "$cartella/testi.txt")"
}
aspettaSenza() {
    for _ in $(seq 150); do
        testi >"$cartella/testi.txt"
        if ! grep -qF "$1" "$cartella/testi.txt"; then return 0; fi
        sleep 0.2
    done
    errore "a window still says \"$1\""
}

# The X windows of the installer's or the uninstaller's; a key to one.
finestreX() { xdotool search --onlyvisible --name "^$1" 2>/dev/null | sort -n || true; }
tasto() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key --window "$1" "$2"
}
