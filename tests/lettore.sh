#!/usr/bin/env bash
# The real program as a screen reader hears it: in a virtual X server, on a
# private session bus with its own accessibility bus, an AT-SPI client plays
# one game and checks what is announced. Usage: lettore.sh BINARY
set -euo pipefail
programma=$(realpath "$1")
qui=$(dirname "$(realpath "$0")")
source "$qui/../scripts/xvfb.sh"
lavoro=$(mktemp -d)
fine() {
    fermaXvfb
    rm -rf "$lavoro"
}
trap fine EXIT

avviaXvfb "$lavoro" || { echo "lettore: no virtual X server" >&2; exit 1; }
# dbus-run-session ends the bus, and the accessibility services it started,
# when the client returns; timeout bounds a client that hangs. Debian's
# python3 is the one with python3-pyatspi, whatever python3 is first on PATH.
timeout -k 5 120 dbus-run-session -- /usr/bin/python3 "$qui/lettore.py" "$programma"
