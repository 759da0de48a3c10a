#!/usr/bin/env bash
# A window as a screen reader hears it: in a virtual X server, on a private
# session bus with its own accessibility bus, an AT-SPI client plays one
# game and checks what is announced. Usage: lettore.sh CLIENT TARGET, the
# client tests/lettore.py for the real program (TARGET its binary), or
# tests/web/lettore.py for the web page in Chromium (TARGET the page).
set -euo pipefail
cliente=$(realpath "$1")
bersaglio=$(realpath "$2")
qui=$(dirname "$(realpath "$0")")
source "$qui/../scripts/xvfb.sh"
lavoro=$(mktemp -d)
fine() {
    fermaXvfb
    rm -rf "$lavoro"
}
trap fine EXIT

avviaXvfb "$lavoro" || { echo "lettore: no virtual X server" >&2; exit 1; }
# What the window keeps of its settings and its bus sockets stays in the
# work folder.
export HOME=$lavoro XDG_CONFIG_HOME=$lavoro/.config XDG_RUNTIME_DIR=$lavoro/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# dbus-run-session ends the bus, and the accessibility services it started,
# when the client returns; timeout bounds a client that hangs. Debian's
# python3 is the one with python3-pyatspi, whatever python3 is first on PATH.
timeout -k 5 120 dbus-run-session -- /usr/bin/python3 "$cliente" "$bersaglio"
