#!/usr/bin/env bash
# The web page as Orca speaks it in Chromium (or Firefox), for a listener to
# check what a blind learner hears, with Orca as installed (in its default
# browse mode, no mode switched by hand): in a private Xvfb, session bus and
# process namespace, with speech-dispatcher's espeak-ng voice sent to libao's
# null driver (no sound card needed), Orca's debug log keeps every phrase it
# speaks. The first set's coins as the page opens, corrections read back
# three times in a row, two wrong answers and two right ones in a row, each
# new set's coins, the coins heard again by Tab on the turn's field, a game
# to the verdict and a new one with Enter on "Ancora". Each key waits for
# what it must bring; the phrases are printed, and the run fails, saying
# what it missed, what it typed and what the page's display showed, if one
# that must be heard is missing or one that must not is there.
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
timeout -k 5 400 "${isola[@]}" dbus-run-session -- bash "$qui/orca-sessione.sh" \
    2>"$lavoro/bus.log" || true
[ -z "${ORCA_REGISTRO:-}" ] || cp "$registro" "$ORCA_REGISTRO"

detto=$(sed -n "s/.*SPEECH OUTPUT: '\(.*\)' *{'established.*/\1/p" "$registro")
echo "$detto"
conta() { grep -Ec "$1" <<<"$detto" || true; }
mancanti=()
[ ! -s "$lavoro/mancati" ] || mapfile -t mancanti <"$lavoro/mancati"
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
if [ ${#mancanti[@]} -gt 0 ]; then
    echo "orca-pagina: typed:" >&2
    cat "$lavoro/tasti" >&2 2>/dev/null || true
    echo "orca-pagina: the page's display showed:" >&2
    sed -n 's/^\([0-9:.]*\) - EVENT MANAGER: object:text-changed:\(insert\|delete\) for \[entry | Risposta\] .*(\([0-9]*\), \([0-9]*\), \(.*\))$/\1 \2 "\5"/p' \
        "$registro" >&2
    printf -v elenco '; %s' "${mancanti[@]}"
    errore "not heard as it should be: ${elenco:2}"
fi
echo "orca-pagina: ok"
