#!/usr/bin/env bash
# The game that orca-pagina.sh listens to, run by it inside its private
# session bus and process namespace (it sets pagina, registro, lavoro,
# motore and senzaSandbox): the accessibility bus, Orca, the browser on the
# page, and the keys, each sent once Orca has said what the one before must
# bring. What was missed goes, one line each, into $lavoro/mancati, and the
# keys typed into $lavoro/tasti; checking the whole of what was said, and
# ending what runs here, are orca-pagina's.
set -u
: >"$lavoro/mancati"
: >"$lavoro/tasti"
/usr/libexec/at-spi-bus-launcher --launch-immediately &
# Orca writes its log through a buffer, but a line at a time to a terminal:
# through script's terminal each phrase is in the file as it is said.
script -qfec "stty -onlcr; exec orca --replace --debug-file=/dev/tty >/dev/null 2>&1" "$registro" \
    </dev/null >/dev/null 2>&1 &

# The number of the first line of Orca's log after line $2 that matches the
# extended expression $1, waiting up to $3 seconds for it.
dove=0
riga() {
    local fine=$((SECONDS + $3)) n
    while :; do
        n=$(m=$1 awk -v dopo="$2" 'NR > dopo && $0 ~ ENVIRON["m"] { print NR; exit }' "$registro" 2>/dev/null)
        [ -z "$n" ] || { echo "$n"; return 0; }
        [ $SECONDS -lt $fine ] || return 1
        sleep 0.1
    done
}
# Waits for Orca to say a phrase matching $1 after what was awaited last
# (for $3 seconds, 20 unless told), and moves past it; a miss is noted as
# $2 and returns 1.
sentito() {
    local n
    if n=$(riga "SPEECH OUTPUT: '$1" "$dove" "${3:-20}"); then
        dove=$n
        return 0
    fi
    echo "$2 (waited ${3:-20} s after: $(sed -n "s/.*SPEECH OUTPUT: '\(.*\)' *{'established.*/\1/p" "$registro" |
        tail -n 3 | paste -sd '|'))" >>"$lavoro/mancati"
    return 1
}
# Likewise for an event of the page's, seen by Orca: the display emptied,
# which it is at the end of each pause.
finePausa() {
    local n
    if n=$(riga "object:text-changed:delete for \\[entry \\| Risposta\\] .*\\(0, [0-9]+, " "$dove" 20); then
        dove=$n
        return 0
    fi
    echo "the display emptied at the end of the pause in turn $1" >>"$lavoro/mancati"
    return 1
}
tasti() {
    echo "$(date +%T.%N | cut -c1-12) $*" >>"$lavoro/tasti"
    xdotool key --delay 100 "$@"
}
coins='(Una moneta da|[0-9] monete da|Nessuna moneta)'

sentito "Screen reader on" "Orca starting" 60 || exit 0
# No window manager: the keyboard's focus is the window under the pointer,
# as the browser's window opens, once (focusing it by hand as the page
# loads would take the focus away and back, and Orca drops what it was
# about to say).
xdotool mousemove 20 20
if [ "$motore" = firefox ]; then
    firefox-esr --no-remote --new-instance --profile "$lavoro/profilo" --kiosk "file://$pagina" \
        >/dev/null 2>&1 &
else
    LANG=it_IT.UTF-8 LANGUAGE=it chromium $senzaSandbox --user-data-dir="$lavoro/profilo" --no-first-run \
        --no-default-browser-check --disable-gpu --disable-background-networking --disable-component-update \
        --disable-sync --disable-extensions --window-size=800,600 --window-position=0,0 --app="file://$pagina" \
        >/dev/null 2>&1 &
fi

# The first set's coins, as the page opens, and the focus on its first key.
# Orca takes the page in its focus mode (a key sent before that would be
# Orca's own), before or after the coins.
aperta=$dove
sentito "$coins" "the first set's coins as the page opened" 60 || exit 0
elenco=$(sed -n "${dove}s/.*SPEECH OUTPUT: '\(.*\)' *{'established.*/\1/p" "$registro")
riga "SPEECH OUTPUT: 'Focus mode'" "$aperta" 20 >/dev/null ||
    { echo "Orca's focus mode on the page" >>"$lavoro/mancati"; exit 0; }

tasti 1 2 BackSpace
sentito "Risposta 1'" '"Risposta 1" after Backspace'
tasti BackSpace
sentito "Risposta vuota'" '"Risposta vuota" after the second Backspace'
tasti BackSpace
sentito "Risposta vuota'" '"Risposta vuota" after the third Backspace'
tasti Escape
sentito "Risposta vuota'" '"Risposta vuota" after Escape'

n=1
# A wrong answer, its feedback, and the end of its pause.
sbaglia() {
    tasti 9 Return
    sentito "ERRATO!!'" "\"ERRATO!!\" for 9 in turn $n"
    [ "$n" -eq 10 ] || finePausa "$n"
    n=$((n + 1))
}
sbaglia
sbaglia
# Two right answers, from the coins heard last, as a learner works them out.
for _ in 1 2; do
    importo=$(/usr/bin/python3 -c "
import sys
sys.path.insert(0, '$(dirname "$(realpath "$0")")/../tests')
from ascolto import centesimi, importo
print(importo(centesimi(sys.argv[1].rstrip('.'))))" "$elenco") || {
        echo "the coins heard, not a list: $elenco" >>"$lavoro/mancati"
        exit 0
    }
    chiavi=()
    for ((i = 0; i < ${#importo}; i++)); do
        c=${importo:i:1}
        [ "$c" = , ] && chiavi+=(comma) || chiavi+=("$c")
    done
    tasti "${chiavi[@]}" Return
    sentito "ESATTO!!'" "\"ESATTO!!\" for $importo in turn $n" || exit 0
    n=$((n + 1))
    sentito "$coins" "the coins of turn $n" || exit 0
    elenco=$(sed -n "${dove}s/.*SPEECH OUTPUT: '\(.*\)' *{'established.*/\1/p" "$registro")
done
# From "9" to the turn, past the keypad, the correction key and "Ok", each
# stop said before the next Tab.
for _ in $(seq 13); do
    tasti Tab
    sentito "[^']* (push button|read only entry)" "a control's name after Tab" || exit 0
done
sentito "$coins" "the coins with the turn's field" || exit 0
for _ in 1 2 3 4 5 6; do sbaglia; done
sentito "Ancora push button" '"Ancora" with the verdict' || exit 0
sentito "NON SUFFICIENTE" "the verdict with its score" || exit 0
tasti Return
sentito "9 push button" "the first key after Enter on \"Ancora\"" || exit 0
sentito "$coins" "the new game's coins" || exit 0
