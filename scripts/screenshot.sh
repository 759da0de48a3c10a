#!/usr/bin/env bash
# Runs the real program in a virtual X server and saves a screenshot of its
# window. Usage: screenshot.sh BINARY OUTPUT.png
set -euo pipefail
programma=$1
uscita=$2

source "$(dirname "$0")/xvfb.sh"

lavoro=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; fermaXvfb; rm -rf "$lavoro"' EXIT
avviaXvfb "$lavoro"

QT_QPA_PLATFORM=xcb "$programma" &
pid=$!
finestra=$(aspettaFinestra)
[ -n "$finestra" ] || { echo "screenshot: no window titled Soldelle" >&2; exit 1; }
sleep 0.5
mkdir -p "$(dirname "$uscita")"
import -window "$finestra" "$uscita"
echo "screenshot: $uscita"
