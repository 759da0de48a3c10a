#!/usr/bin/env bash
# The Windows program under wine where its platform cannot start: a box
# with one Italian line naming the platform and where it was asked for,
# never the toolkit's English page, and status 1 once it is closed. Every
# step waits for what it expects, up to a minute on a busy machine, and
# says what it saw when it fails.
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

# Wine does not hand QT_QPA_PLATFORM on to a Windows program: set inside.
eseguibile=$("$wine" winepath -w "$programma" 2>"$cartella/winepath.log" | tr -d '\r') ||
    errore "winepath failed: $(cat "$cartella/winepath.log")"
[ -n "$eseguibile" ] || errore "winepath gave no Windows path for $programma"

# One case a row: name | the box's line | how the program is started
# (split at spaces; "ESEGUIBILE" is its Windows path, for cmd).
tabella=$(
    cat <<'EOF'
a platform that does not exist, by -platform|Soldelle non può partire: la piattaforma grafica "foo" chiesta con -platform non esiste.|PROGRAMMA -platform foo
a platform that does not exist, by QT_QPA_PLATFORM|Soldelle non può partire: la piattaforma grafica "nessuna" chiesta in QT_QPA_PLATFORM non esiste.|cmd /c set QT_QPA_PLATFORM=nessuna&& ESEGUIBILE
EOF
)

# Up to a minute.
entro() { [ $SECONDS -lt $((inizio + 60)) ]; }

while IFS='|' read -r caso atteso come; do
    read -ra comando <<<"$come"
    comando=("${comando[@]//PROGRAMMA/"$programma"}")
    comando=("${comando[@]//ESEGUIBILE/"$eseguibile"}")
    "$wine" "${comando[@]}" >>"$cartella/programma.log" 2>&1 &
    pid=$!
    inizio=$SECONDS
    # The box, read through the Windows API.
    until { testi >"$cartella/testi.txt" || true; } && grep -qF "Soldelle non può partire" "$cartella/testi.txt"; do
        kill -0 "$pid" 2>/dev/null || errore "$caso: the program ended before any box said why: $(tail -n 3 "$cartella/programma.log")"
        entro || errore "$caso: no box within a minute; the windows say: $(cat "$cartella/testi.txt")"
        sleep 0.2
    done
    testo=$(grep -F "Soldelle non può partire" "$cartella/testi.txt" | sed 's/^\t//')
    [ "$testo" = "$atteso" ] || errore "$caso: the box says \"$testo\", not \"$atteso\""
    # Its one button closes it, and the program ends; the key is sent again
    # while the box is there, as a busy wine may take it late.
    while kill -0 "$pid" 2>/dev/null; do
        finestra=$(finestreX Soldelle | head -n 1)
        if [ -n "$finestra" ]; then
            timeout 5 xdotool windowfocus --sync "$finestra" 2>/dev/null || true
            timeout 5 xdotool key --window "$finestra" Return 2>/dev/null || true
        fi
        entro || errore "$caso: the box did not close on Return within a minute"
        timeout 2 tail -s 0.05 --pid="$pid" -f /dev/null || true
    done
    aspettaFine 5
    [ $stato -eq 1 ] || errore "$caso: exit status $stato, not 1"
    echo "avvio: $caso: $testo"
done <<<"$tabella"
echo "avvio: ok"
