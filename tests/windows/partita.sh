#!/usr/bin/env bash
# A whole game of the Windows program under wine, in a virtual X server, by
# keys and clicks: the coins of every turn read off the screen (monete.py),
# a wrong answer that keeps the same coins, keys and clicks during the
# feedback pause that change nothing, right answers typed and clicked, the
# correction key, the verdict after ten answers, and "Ancora". The shots stay
# in the work folder for a look.
#
#   partita.sh SOLDELLE.EXE WINE WINESERVER FOLDER RESE CENTRI.EXE
#
# CENTRI.EXE is tests/centri.cpp built for Windows: where the layout table
# puts each control, and the window's design size.
set -euo pipefail
programma=$(realpath "$1")
wine=$2
wineserver=$3
cartella=$4
rese=$5
centriExe=$6
qui=$(dirname "$(realpath "$0")")
source "$qui/../../scripts/xvfb.sh"
iniziaLavoro partita

source "$qui/vino.sh"
preparaVino
foto=$cartella/foto
mkdir -p "$foto"
# The controls by their names in the layout table, read by monete.py too.
centri=$cartella/centri.sh
"$wine" "$centriExe" 2>"$cartella/centri.log" | tr -d '\r' >"$centri" ||
    errore "centri did not run: $(cat "$cartella/centri.log")"
source "$centri"

# Until the command succeeds, for up to a minute (a busy machine is slow
# to show a change); errore saying what did not happen otherwise.
finche() {
    local cosa=$1 fine=$((SECONDS + 60))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$fine" ] || errore "$cosa"
        sleep 0.1
    done
}

"$wine" "$programma" >>"$cartella/programma.log" 2>&1 &
pid=$!
# Wine takes longer than a Linux program to show its first window.
finestra=$(aspettaFinestra 60) || true
[ -n "$finestra" ] || errore "no window titled Soldelle appeared: $(cat "$cartella/programma.log")"
misure=$(xwininfo -id "$finestra" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$misure" = "$misuraFinestra" ] || errore "the window is $misure, not the design size $misuraFinestra"
zona() {
    read -r x y w h <<<"${rettangolo[$1]}"
    echo "${w}x${h}+${x}+${y}"
}
# The keypad's key for a character.
declare -A tasto=([0]=Command11 [1]=Command2 [2]=Command3 [3]=Command4 [4]=Command5 [5]=Command6
    [6]=Command7 [7]=Command8 [8]=Command9 [9]=Command10 [,]=Command12)

scatta() { import -window "$finestra" "$foto/$1.png"; }
clic() {
    read -r x y <<<"${centro[$1]}"
    xdotool mousemove --sync --window "$finestra" "$x" "$y" click 1
}
tasti() { xdotool type --delay 60 "$1"; }
invio() { xdotool key Return; }
diversi() { compare -metric AE "$foto/$2.png[$(zona "$1")]" "$foto/$3.png[$(zona "$1")]" null: 2>&1 || true; }
uguale() { [ "$(diversi "$1" "$2" "$3")" = 0 ] || errore "$1 differs between the shots $2 and $3 ($4)"; }
cambiato() { [ "$(diversi "$1" "$2" "$3")" != 0 ] || errore "$1 is the same in the shots $2 and $3 ($4)"; }
# The same control in two shots, or two controls in one shot, pixel for pixel.
gemelli() {
    [ "$(compare -metric AE "$foto/$2.png[$(zona "$1")]" "$foto/$4.png[$(zona "$3")]" null: 2>&1 || true)" = 0 ] ||
        errore "$1 in $2 and $3 in $4 differ ($5)"
}
monete() { python3 "$qui/monete.py" "$foto/$1.png" "$centri" "$rese" || errore "the coins of $1 cannot be read"; }
# A shot taken now, in which a control differs from (or is the same as)
# another shot: what finche waits for.
orDiverso() { scatta "$3" && [ "$(diversi "$1" "$2" "$3")" != 0 ]; }
orUguale() { scatta "$3" && [ "$(diversi "$1" "$2" "$3")" = 0 ]; }
# Until the feedback is shown, then until it is hidden again.
feedback() {
    local nome=$1 prima=$2 visibile=$3
    if [ "$visibile" = si ]; then
        finche "the feedback did not appear ($nome)" orDiverso Text2 "$prima" "$nome"
    else
        finche "the feedback did not go ($nome)" orUguale Text2 "$prima" "$nome"
    fi
}
# The window has the keyboard, and its first coins are on the screen.
haTastiera() {
    xdotool windowfocus "$finestra" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$finestra" ]
}
leggibile() { scatta "$1" && python3 "$qui/monete.py" "$foto/$1.png" "$centri" "$rese" >/dev/null 2>&1; }
finche "the window never took the keyboard" haTastiera
finche "the first coins never showed whole" leggibile inizio
# The correction key shows an arrow, whatever the font: a shaft and a head
# several pixels tall (a dash in its place would be one or two).
read -r lf hf < <(convert "$foto/inizio.png" -crop "$(zona Command14)" +repage -shave 4x4 \
    -threshold 40% -negate -trim -format '%w %h\n' info:)
[ "$lf" -ge 7 ] && [ "$hf" -ge 5 ] || errore "the correction key shows no arrow (ink ${lf}x${hf})"

# Turn 1: a wrong answer by keys (no set is worth 9 euro).
monete inizio >"$foto/inizio.txt"
tasti 9
finche "the key 9 did not reach the entry" orDiverso Text3 inizio scritto
invio
feedback errato inizio si
cambiato Text6 inizio errato "the wrong answer was not counted"
uguale Text5 inizio errato "a wrong answer counted as right"
# During the pause a key, a click on a key and on "Ok": all ignored.
tasti 5
clic Command4
clic Command1
scatta pausa
uguale Text2 errato pausa "the pause ended before the keys and clicks were given"
uguale Text3 errato pausa "a key or a click in the pause reached the entry"
feedback dopoErrato inizio no
uguale Text3 inizio dopoErrato "the entry is not empty after the pause: input in the pause was taken"
gemelli Text6 errato Text6 dopoErrato "the Ok in the pause was judged"
cambiato Text4 inizio dopoErrato "the turn did not move on"
uguale Text5 inizio dopoErrato "the Ok in the pause was judged right"
monete dopoErrato >"$foto/dopoErrato.txt"
cmp -s "$foto/inizio.txt" "$foto/dopoErrato.txt" || errore "a wrong answer brought other coins"
echo "partita: turn 1, wrong; coins $(head -n 1 "$foto/inizio.txt")"

# Turns 2 to 10, right: typed on even turns, clicked on odd ones; turn 3
# also types a digit too many and takes it back with the correction key.
prima=dopoErrato
for turno in $(seq 2 10); do
    importo=$(monete "$prima" | tail -n 1)
    if [ $((turno % 2)) = 0 ]; then
        tasti "$importo"
    else
        for ((i = 0; i < ${#importo}; i++)); do clic "${tasto[${importo:i:1}]}"; done
    fi
    if [ "$turno" = 3 ]; then
        clic Command8
        clic Command14
    fi
    finche "the answer $importo of turn $turno never showed in the entry" orDiverso Text3 "$prima" "scritto$turno"
    if [ $((turno % 2)) = 0 ]; then invio; else clic Command1; fi
    feedback "esatto$turno" "$prima" si
    cambiato Text5 "$prima" "esatto$turno" "the right answer $importo of turn $turno was not counted"
    gemelli Text6 "$prima" Text6 "esatto$turno" "the right answer $importo of turn $turno counted as wrong"
    [ "$turno" = 2 ] || gemelli Text2 esatto2 Text2 "esatto$turno" "a different feedback for a right answer"
    feedback "dopo$turno" "$prima" no
    echo "partita: turn $turno, $importo typed $([ $((turno % 2)) = 0 ] && echo by keys || echo by clicks), right"
    prima=dopo$turno
done
cambiato Text2 errato esatto2 "right and wrong answers show the same feedback"
# One right answer shows as the one wrong one did.
gemelli Text6 dopoErrato Text5 dopo2 "one right and one wrong answer do not show alike"

# After the tenth answer: the verdict and "Ancora"; the turn stays at 10,
# the coins of the tenth turn stay.
cambiato Text7 inizio dopo10 "no verdict after ten answers"
cambiato Command13 inizio dopo10 "no Ancora after ten answers"
gemelli Text4 dopo9 Text4 dopo10 "the turn moved on at the verdict"
monete dopo9 >"$foto/dopo9.txt"
monete dopo10 >"$foto/dopo10.txt"
cmp -s "$foto/dopo9.txt" "$foto/dopo10.txt" || errore "the coins changed at the verdict"
echo "partita: verdict shown after ten answers"

# "Ancora": turn 1 again, both counts 0, no verdict, new coins that read.
clic Command13
finche "the verdict is still shown after Ancora" orUguale Text7 inizio ancora
uguale Command13 inizio ancora "Ancora is still shown after Ancora"
gemelli Text4 inizio Text4 ancora "the turn after Ancora is not 1"
gemelli Text5 ancora Text6 ancora "the counts after Ancora differ"
cambiato Text5 dopo10 ancora "the right count was not reset"
monete ancora >/dev/null
echo "partita: Ancora starts a new game"

python3 "$qui/../chiudi.py" "$finestra"
aspettaFine 20
[ $stato -eq 0 ] || errore "exit status $stato after closing the window"
echo "partita: ok"
