# Sourced by the tests that run Windows programs under wine, after
# scripts/xvfb.sh and iniziaLavoro: a fresh wine prefix of the test's own in
# $cartella, ended with the test, and a virtual X server to show on.
#
#   preparaVino   empties $cartella, makes the prefix there with $wine (and
#                 $wineserver, the one the build found), starts Xvfb;
#                 errore when wine does not start

preparaVino() {
    rm -rf "$cartella"
    mkdir -p "$cartella"
    # Wine quiet and kept off the desktop comes with the test's environment.
    export WINEPREFIX=$cartella/prefisso
    trap fineVino EXIT

    avviaXvfb "$lavoro" 1024x768 || errore "no virtual X server"
    "$wine" wineboot --init >"$cartella/wineboot.log" 2>&1 || errore "wineboot failed: $(cat "$cartella/wineboot.log")"
    "$wineserver" -w
}

fineVino() {
    fineLavoro
    "$wineserver" -k 2>/dev/null || true
}
