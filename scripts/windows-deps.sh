#!/usr/bin/env bash
# Installs, on Debian, what the Windows build and its tests need beyond the
# Linux build's own tools: the MinGW-w64 cross compilers (posix threads),
# NSIS for the installer, wine to run Windows programs at build and test
# time, and what fetches and unpacks Qt's source.
# Installs nothing when everything is there.
set -euo pipefail
source "$(dirname "$0")/pacchetti.sh"

pacchetti=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    nsis wine64
    cmake ninja-build perl python3 dpkg-dev
    qt6-base-dev qt6-base-dev-tools
    xvfb xauth xdotool imagemagick x11-utils
)

installaMancanti windows-deps "${pacchetti[@]}"
