#!/usr/bin/env bash
# The web page as Orca speaks it in Chromium (or Firefox), for a listener to check what a
# blind learner hears, with Orca as installed (in its default browse mode,
# no mode switched by hand): in a private Xvfb and session bus, with
# speech-dispatcher's espeak-ng voice sent to libao's null driver (no sound
# card needed), Orca's debug log keeps every phrase it speaks. Corrections
# read back three times in a row, two wrong answers and two right ones in a
# row, the coins heard again by Tab on the turn's field, a game to the
# verdict and a new one with Enter on "Ancora"; the phrases are printed, and
# the run fails if one that must be heard is missing or one that must not
# is there.
# Usage: orca-pagina.sh PAGE [chromium|firefox]
set -euo pipefail
pagina=$(realpath "$1")
motore=${2:-chromium}
qui=$(dirname "$(realpath "$0")")
source "$qui/xvfb.sh"
iniziaLavoro orca-pagina
avviaXvfb "$lavoro" || errore "no virtual X server"

source "$qui/voce.sh"
casaPrivata

# Neither browser offers to translate an Italian page, whatever its own
# language, nor shows a first-run page.
mkdir -p "$lavoro/profilo/Default"
echo '{"translate":{"enabled":false}}' >"$lavoro/profilo/Default/Preferences"
cat >"$lavoro/profilo/user.js" <<'FINE'
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.translations.enable", false);
FINE

registro=$lavoro/orca.debug
# Chromium's sandbox will not start as root, and only there is it left off.
senzaSandbox=
[ "$(id -u)" -ne 0 ] || senzaSandbox=--no-sandbox
export pagina registro lavoro motore senzaSandbox
timeout -k 5 240 dbus-run-session -- bash -c '
    set -u
    /usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
    sleep 1
    orca --replace --debug-file="$registro" >/dev/null 2>&1 & orca=$!
    sleep 4
    if [ "$motore" = firefox ]; then
        firefox-esr --no-remote --new-instance --profile "$lavoro/profilo" --kiosk "file://$pagina" \
            >/dev/null 2>&1 & browser=$!
    else
        LANG=it_IT.UTF-8 LANGUAGE=it chromium $senzaSandbox --user-data-dir="$lavoro/profilo" --no-first-run \
            --no-default-browser-check --disable-gpu --disable-background-networking --disable-component-update \
            --disable-sync --disable-extensions --window-size=800,600 --app="file://$pagina" \
            >/dev/null 2>&1 & browser=$!
    fi
    w=$(timeout 30 xdotool search --sync --onlyvisible --pid $browser | tail -n 1)
    xdotool windowfocus --sync "$w"
    sleep 8
    tasti() { xdotool key --delay 400 "$@"; sleep 1.5; }
    # The amount of the coins Orca said last, as the keys that type it.
    giusta() {
        sed -n "s/.*SPEECH OUTPUT: .\(.*monet[ae] da.*\)'"'"' *{.established.*/\1/p" "$registro" | tail -n 1 |
            /usr/bin/python3 -c "
import re, sys
valori = {\"2 euro\": 200, \"un euro\": 100, \"50 centesimi\": 50, \"20 centesimi\": 20,
          \"10 centesimi\": 10, \"5 centesimi\": 5, \"2 centesimi\": 2, \"un centesimo\": 1}
cent = 0
for parte in sys.stdin.read().strip().rstrip(\".\").split(\", \"):
    m = re.search(r\"([Uu]na moneta|2 monete) da (.+)\", parte)
    cent += (2 if m.group(1) == \"2 monete\" else 1) * valori[m.group(2)]
testo = str(cent // 100) + (\",%02d\" % (cent % 100)).rstrip(\"0\").rstrip(\",\")
print(\" \".join(\"comma\" if c == \",\" else c for c in testo))
"
    }
    tasti 1 2 BackSpace
    tasti BackSpace
    tasti BackSpace
    tasti Escape
    tasti 9 Return; sleep 0.7
    tasti 9 Return; sleep 0.7
    # A right answer once Orca has said the coins of the set: the n-th list.
    elenchi() { grep -c "SPEECH OUTPUT: .\(Una moneta\|[0-9] monete\|Nessuna moneta\)" "$registro" || true; }
    # Orca writes its log through a buffer: a Shift, which the page ignores,
    # makes it write more, so what it said last reaches the file.
    aspettaElenco() {
        for _ in $(seq 40); do
            [ "$(elenchi)" -ge "$1" ] && return
            xdotool key shift
            sleep 0.25
        done
    }
    for _ in 1 2; do
        n=$(elenchi)
        tasti $(giusta) Return
        aspettaElenco $((n + 1))
    done
    # From "9" to the turn, past the keypad, the correction key and "Ok".
    tasti Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
    for _ in 1 2 3 4 5 6; do tasti 9 Return; sleep 0.7; done
    sleep 2
    tasti Return
    sleep 2
    kill $browser $orca $bus 2>/dev/null
' 2>"$lavoro/bus.log" || true
[ -z "${ORCA_REGISTRO:-}" ] || cp "$registro" "$ORCA_REGISTRO"

detto=$(sed -n "s/.*SPEECH OUTPUT: '\(.*\)' *{'established.*/\1/p" "$registro")
echo "$detto"
conta() { grep -Ec "$1" <<<"$detto" || true; }
mancanti=()
for frase in "^(Una moneta da|[0-9] monete da|Nessuna moneta)" "^Risposta 1$" \
    "^Ancora push button\.$" "^NON SUFFICIENTE, 2 esatte su 10\.?$" "^Focus mode$"; do
    grep -Eq "$frase" <<<"$detto" || mancanti+=("$frase")
done
# Each time, also twice in a row: three read-backs of an empty display
# (two Backspaces and Escape), eight wrong answers, two right ones.
[ "$(conta '^Risposta vuota$')" -ge 3 ] || mancanti+=("Risposta vuota, three times")
[ "$(conta '^ERRATO!!$')" -eq 8 ] || mancanti+=("ERRATO!!, eight times")
[ "$(conta '^ESATTO!!$')" -eq 2 ] || mancanti+=("ESATTO!!, twice")
# The coins on demand: said with the turn's field as Tab reaches it.
grep -A1 '^Turno read only entry' <<<"$detto" | grep -Eq '^(Una moneta da|[0-9] monete da|Nessuna moneta)' ||
    mancanti+=("the coins with the turn's field")
# The verdict said with the focus on "Ancora", nothing between them.
grep -A1 '^Ancora push button\.$' <<<"$detto" | grep -q '^NON SUFFICIENTE, 2 esatte su 10' ||
    mancanti+=("the verdict right after \"Ancora push button\"")
# Orca's browse mode takes no key of the drill ("No more headings at level
# 1"); typed digits are echoed by Orca itself, never announced by the page;
# nor are coins said as "uno moneta" or "cent".
# nor is the verdict said apart from "Ancora" (it would cut one off).
grep -Eq "headings|Risposta (12|9)$|uno moneta| cent[ ,.]|^(OTTIMO|DISTINTO|BUONO|DISCRETO|SUFFICIENTE|SCARSO|NON SUFFICIENTE)\.?$" \
    <<<"$detto" && mancanti+=("(nothing more)")
[ ${#mancanti[@]} -eq 0 ] || errore "not heard as it should be: ${mancanti[*]}"
echo "orca-pagina: ok"
