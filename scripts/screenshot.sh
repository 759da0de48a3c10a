#!/usr/bin/env bash
# Runs the real program in a virtual X server and saves a screenshot of its
# window. Usage: screenshot.sh BINARY OUTPUT.png
set -euo pipefail
programma=$1
uscita=$2

schermo=:$((100 + RANDOM % 800))
Xvfb "$schermo" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $pid 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$schermo
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

QT_QPA_PLATFORM=xcb "$programma" &
pid=$!
finestra=$(timeout 20 xdotool search --sync --name '^Soldelle$' | head -n 1)
sleep 0.5
mkdir -p "$(dirname "$uscita")"
import -window "$finestra" "$uscita"
echo "screenshot: $uscita"
