#!/usr/bin/env bash
# A digit key held down for ten seconds in a virtual X server, the server's
# autorepeat typing it over and over: the entry display ends with a row of
# digits as tall as a readable one, not a line of one-pixel ones. What a
# key changed on screen is found by comparing shots, so the script needs no
# coordinates of its own. Usage: tenuto.sh BINARY
set -euo pipefail
programma=$(realpath "$1")
qui=$(dirname "$(realpath "$0")")
source "$qui/../scripts/xvfb.sh"
iniziaLavoro tenuto

avviaXvfb "$lavoro" || errore "no virtual X server"
apriProgramma "$programma"
xdotool windowfocus --sync "$finestra"
sleep 0.3

foto() { import -window "$finestra" "$lavoro/$1.png"; }
# Width and height of what differs between two shots.
cambiato() {
    compare "$lavoro/$1.png" "$lavoro/$2.png" -compose src -highlight-color black \
        -lowlight-color white "$lavoro/differenza.png" || true
    convert "$lavoro/differenza.png" -trim -format '%w %h\n' info:
}

foto vuota
xdotool key 7
sleep 0.5
foto uno
read -r l1 h1 < <(cambiato vuota uno)

xdotool key Escape
sleep 0.3
xdotool keydown 7
sleep 10
xdotool keyup 7
sleep 0.5
foto tenuto
read -r lt ht < <(cambiato vuota tenuto)
kill -0 "$pid" 2>/dev/null || errore "the program ended while the key was held"

echo "tenuto: one digit drew ${l1}x${h1} px, the held key ${lt}x${ht} px"
# Many digits, each at least half as tall as a lone one.
[ "$lt" -gt $((l1 * 5)) ] || errore "the held key typed too little: ${lt} px wide against ${l1} for one digit"
[ $((ht * 2)) -ge "$h1" ] || errore "the held key left digits ${ht} px tall, against ${h1} for one"
echo "tenuto: ok"
