#!/usr/bin/env bash
# The built program as a person uses it, in a virtual X server: the window
# appears, a wrong answer is shown and counted, and the window closes on
# request with exit status 0. It waits for what should happen on screen,
# shot after shot, never for a time of its own. Usage: e2e.sh BINARY FATTI CENTRI, FATTI being
# the build's fatti.sh (the icon sizes, the application's id) and CENTRI the
# program that prints the window's design size and where the layout table
# puts each control.
set -euo pipefail
programma=$(realpath "$1")
qui=$(dirname "$(realpath "$0")")
source "$qui/../scripts/xvfb.sh"
source "$2"
source <("$3")
iniziaLavoro e2e

# Without any display the program says so and stops.
set +e
messaggio=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$programma" 2>&1)
stato=$?
set -e
[ $stato -eq 1 ] || errore "without a display the exit status is $stato, not 1"
grep -q "no display" <<<"$messaggio" || errore "without a display it said: $messaggio"

# A display that is named but where no X server answers: one line naming
# it, and status 1, rather than the toolkit's abort.
for n in $(seq 97 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || xdpyinfo -display ":$n" >/dev/null 2>&1 || break
done
set +e
messaggio=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$n" "$programma" 2>&1)
stato=$?
set -e
[ $stato -eq 1 ] || errore "with DISPLAY=:$n and no server there the exit status is $stato, not 1: $messaggio"
[ "$(wc -l <<<"$messaggio")" -eq 1 ] && grep -Fq "\":$n\"" <<<"$messaggio" ||
    errore "with DISPLAY=:$n and no server there it said: $messaggio"
echo "e2e: DISPLAY=:$n with no server: $messaggio"

avviaXvfb "$lavoro" || errore "no virtual X server"

foto() { import -window "$finestra" "$lavoro/$1.png"; }
# Pixels that differ between two shots, inside one control's rectangle or
# over the whole window.
cambiati() {
    local zona=$1 a=$2 b=$3
    compare -metric AE "$lavoro/$a.png$zona" "$lavoro/$b.png$zona" null: 2>&1 || true
}
# Shoots NAME until the condition (a command, given the shot's name) holds,
# for up to 10 s however long each shot takes, a tenth of a second between
# shots.
finche() {
    local nome=$1 fine=$((SECONDS + 10))
    shift
    while :; do
        foto "$nome"
        "$@" "$nome" && return 0
        [ $SECONDS -lt $fine ] || return 1
        sleep 0.1
    done
}
# The window drawn (more than a few colours) and at rest: two shots in a
# row alike.
ferma() {
    if [ -e "$lavoro/$1.prima.png" ] && [ "$(cambiati "" "$1.prima" "$1")" = 0 ] &&
        [ "$(convert "$lavoro/$1.png" -format %k info:)" -gt 16 ]; then
        return 0
    fi
    mv "$lavoro/$1.png" "$lavoro/$1.prima.png"
    return 1
}

apriProgramma "$programma"
finche prima ferma || errore "the window was never drawn and at rest"

misure=$(xwininfo -id "$finestra" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$misure" = "$misuraFinestra" ] || errore "client area is $misure, not $misuraFinestra"

# The window carries the icon at its own sizes of those the package
# installs, and the class its desktop entry names, by which a desktop ties
# the two together (and finds the larger sizes in the icon theme).
icone=$(xprop -len 10000000 -id "$finestra" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]* x [0-9]*\)).*/\1/p' | sort -n | tr '\n' ';')
attese=$(for lato in "${latiIconaFinestra[@]}"; do echo "$lato x $lato"; done | sort -n | tr '\n' ';')
[ "$icone" = "$attese" ] || errore "_NET_WM_ICON holds the sizes '$icone', not '$attese'"
voce="$qui/../packaging/$idApplicazione.desktop"
classe=$(sed -n 's/^StartupWMClass=//p' "$voce")
[ -n "$classe" ] || errore "$voce names no StartupWMClass"
xprop -id "$finestra" WM_CLASS | grep -Fq "\"$classe\"" ||
    errore "the window's $(xprop -id "$finestra" WM_CLASS) is not the desktop entry's $classe"
echo "e2e: icon sizes ${latiIconaFinestra[*]} on the window; WM_CLASS $classe as its desktop entry"

# Where the layout table puts a control in the window at its design size.
zonaDi() {
    local x y l a
    read -r x y l a <<<"${rettangolo[$1]}"
    echo "[${l}x${a}+${x}+${y}]"
}
clicSu() {
    local x y
    read -r x y <<<"${centro[$1]}"
    xdotool mousemove --window "$finestra" "$x" "$y" click 1
}

# The feedback shown and the wrong count with it, then the feedback gone,
# against the first shot.
mostrato() {
    esito=$(cambiati "$(zonaDi Text2)" prima "$1")
    errate=$(cambiati "$(zonaDi Text6)" prima "$1")
    [ "${esito%%.*}" -gt 100 ] && [ "${errate%%.*}" -gt 10 ]
}
sparito() { [ "$(cambiati "$(zonaDi Text2)" prima "$1")" = 0 ]; }

clicSu Command10 # "9": no set is worth 9 euro
clicSu Command1  # "Ok"
finche durante mostrato ||
    errore "the feedback did not appear with the wrong count ($esito and $errate pixels changed)"
echo "e2e: during the pause $esito pixels changed in the feedback, $errate in the wrong count"
finche dopo sparito || errore "the feedback is still shown after the pause"

# Closing asks nothing and ends with status 0. (Closing in the middle of a
# pause is tst_form1's chiusaDuranteLaPausa.)
python3 "$qui/chiudi.py" "$finestra"
aspettaFine 10
[ $stato -eq 0 ] || errore "exit status $stato after closing"
echo "e2e: ok"
