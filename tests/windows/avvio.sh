#!/usr/bin/env bash
# The Windows program under wine where its platform cannot start: a box
# with one Italian line naming the platform and where it was asked for,
# never the toolkit's English page, and status 1 once it is closed.
#
#   avvio.sh SOLDELLE.EXE WINE WINESERVER FOLDER TESTI.EXE
#
# TESTI.EXE is tests/windows/testi.cpp: it reads the box.
set -euo pipefail
programma=$(realpath "$1")
wine=$2
wineserver=$3
cartella=$4
testiExe=$(realpath "$5")
qui=$(dirname "$(realpath "$0")")
source "$qui/../../scripts/xvfb.sh"
iniziaLavoro avvio

source "$qui/vino.sh"
preparaVino

# Runs the command, which starts the program, and reads the box it shows.
# Usage: avviso "WHAT" "EXPECTED LINE" COMMAND...
avviso() {
    local caso=$1 atteso=$2
    shift 2
    "$@" >>"$cartella/programma.log" 2>&1 &
    pid=$!
    aspettaTesto "Soldelle non può partire"
    testo=$(grep -F "Soldelle non può partire" "$cartella/testi.txt" | sed 's/^\t//')
    # Its one button closes it, and the program ends.
    tasto "$(finestreX Soldelle | head -n 1)" Return
    aspettaFine 30
    [ "$testo" = "$atteso" ] || errore "$caso: the box says \"$testo\", not \"$atteso\""
    [ $stato -eq 1 ] || errore "$caso: exit status $stato, not 1"
    echo "avvio: $caso: $testo"
}

avviso "a platform that does not exist, by -platform" \
    'Soldelle non può partire: la piattaforma grafica "foo" chiesta con -platform non esiste.' \
    "$wine" "$programma" -platform foo
# Wine does not hand QT_QPA_PLATFORM on to a Windows program: set inside.
eseguibile=$("$wine" winepath -w "$programma" 2>/dev/null | tr -d '\r')
avviso "a platform that does not exist, by QT_QPA_PLATFORM" \
    'Soldelle non può partire: la piattaforma grafica "nessuna" chiesta in QT_QPA_PLATFORM non esiste.' \
    "$wine" cmd /c "set QT_QPA_PLATFORM=nessuna&& $eseguibile"
echo "avvio: ok"
