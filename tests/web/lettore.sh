#!/usr/bin/env bash
# The web page in Chromium as a screen reader hears it: in a virtual X
# server, on a private session bus with its own accessibility bus, an AT-SPI
# client plays the page and checks what it is told.
# Usage: lettore.sh PAGE
set -euo pipefail
pagina=$(realpath "$1")
qui=$(dirname "$(realpath "$0")")
source "$qui/../../scripts/xvfb.sh"
lavoro=$(mktemp -d)
fine() {
    fermaXvfb
    rm -rf "$lavoro"
}
trap fine EXIT

avviaXvfb "$lavoro" || { echo "lettore: no virtual X server" >&2; exit 1; }
# Chromium keeps its settings and its bus sockets in the work folder.
export HOME=$lavoro XDG_CONFIG_HOME=$lavoro/.config XDG_RUNTIME_DIR=$lavoro/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# dbus-run-session ends the bus, and the accessibility services it started,
# when the client returns; timeout bounds a client that hangs. Debian's
# python3 is the one with python3-pyatspi, whatever python3 is first on PATH.
timeout -k 5 120 dbus-run-session -- /usr/bin/python3 "$qui/lettore.py" "$pagina"
