#!/usr/bin/env bash
# The program as Orca speaks it, for a listener to check what a blind
# learner hears: in a private Xvfb and session bus, with speech-dispatcher's
# espeak-ng voice sent to libao's null driver (no sound card needed), Orca's
# debug log keeps every phrase it speaks. A correction, a cleared entry, a
# game played to the verdict by keyboard and a new one with Enter on
# "Ancora"; the phrases are printed, and the run fails if one that must be
# heard is missing or one that must not is there.
# Usage: orca.sh BINARY
set -euo pipefail
programma=$(realpath "$1")
qui=$(dirname "$(realpath "$0")")
source "$qui/xvfb.sh"
iniziaLavoro orca
avviaXvfb "$lavoro" || errore "no virtual X server"

source "$qui/voce.sh"
casaPrivata
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

registro=$lavoro/orca.debug
export programma registro
timeout -k 5 150 "${isola[@]}" dbus-run-session -- bash -c '
    set -u
    /usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
    sleep 1
    orca --replace --debug-file="$registro" >/dev/null 2>&1 & orca=$!
    sleep 4
    QT_QPA_PLATFORM=xcb "$programma" >/dev/null 2>&1 & finestra=$!
    w=$(timeout 20 xdotool search --sync --onlyvisible --name "^Soldelle$" | head -n 1)
    xdotool windowfocus --sync "$w"
    sleep 2
    tasti() { xdotool key --delay 400 "$@"; sleep 1.5; }
    tasti 1 2
    tasti BackSpace
    tasti Escape
    for _ in 1 2 3 4 5 6 7 8 9 10; do tasti 9 Return; sleep 0.7; done
    sleep 1
    tasti Return
    sleep 2
    kill $finestra $orca $bus 2>/dev/null
' 2>"$lavoro/bus.log" || true

detto=$(sed -n "s/.*SPEECH OUTPUT: '\(.*\)' *{'established.*/\1/p" "$registro")
echo "$detto"
mancanti=()
for frase in "notification Una moneta da|notification [0-9] monete da|notification Nessuna moneta" \
    "notification Risposta 1\." "notification Risposta vuota\." "notification ERRATO!!" \
    "Ancora push button" \
    "notification (OTTIMO|DISTINTO|BUONO|DISCRETO|SUFFICIENTE|SCARSO|NON SUFFICIENTE), (nessuna|una|[0-9]+) esatt[ae] su 10\."; do
    grep -Eq "$frase" <<<"$detto" || mancanti+=("$frase")
done
# Typed digits are echoed by Orca itself, never announced by the program;
# nor are coins said as "uno moneta" or "cent".
grep -Eq "notification Risposta (12|9)\.|uno moneta| cent[ ,.]" <<<"$detto" && mancanti+=("(nothing more)")
[ ${#mancanti[@]} -eq 0 ] || errore "not heard as it should be: ${mancanti[*]}"
echo "orca: ok"
