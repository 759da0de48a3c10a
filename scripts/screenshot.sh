#!/usr/bin/env bash
# Runs the real program in a virtual X server and saves a screenshot of its
# window. Usage: screenshot.sh BINARY OUTPUT.png
set -euo pipefail
programma=$1
uscita=$2

source "$(dirname "$0")/xvfb.sh"

iniziaLavoro screenshot
avviaXvfb "$lavoro" || errore "no virtual X server"

apriProgramma "$programma"
sleep 0.5
mkdir -p "$(dirname "$uscita")"
import -window "$finestra" "$uscita"
echo "screenshot: $uscita"
