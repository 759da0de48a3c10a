#!/usr/bin/env bash
# Runs the real program in a virtual full-HD X server and saves screenshots
# of its window: at its design size, on a screen of pixel ratio 2, and grown
# to fill the 1920x1080 screen. Usage: screenshot.sh BINARY OUTPUT.png
# (the other two go next to it, as OUTPUT-scala2.png and OUTPUT-1920x1080.png).
set -euo pipefail
programma=$1
uscita=$2
base=${uscita%.png}

source "$(dirname "$0")/xvfb.sh"

iniziaLavoro screenshot
avviaXvfb "$lavoro" 1920x1080 || errore "no virtual X server"
mkdir -p "$(dirname "$uscita")"

# foto OUTPUT [ENV...]: starts the program with the environment given, waits
# for its window, lets fotoPrima act on it, photographs it and closes it.
fotoPrima() { :; }
foto() {
    local file=$1
    shift
    apriProgramma "$programma" "$@"
    fotoPrima
    sleep 0.5
    import -window "$finestra" "$file"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    echo "screenshot: $file ($(identify -format %wx%h "$file"))"
}

foto "$uscita"
foto "$base-scala2.png" QT_SCALE_FACTOR=2
# No window manager runs, so "maximised" is the screen's whole size, given
# the way a window manager would give it.
fotoPrima() { xdotool windowmove "$finestra" 0 0 windowsize --sync "$finestra" 1920 1080; }
foto "$base-1920x1080.png"
