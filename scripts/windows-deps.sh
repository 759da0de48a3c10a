#!/usr/bin/env bash
# Installs, on Debian, what the Windows build and its tests need beyond the
# Linux build's own tools: the MinGW-w64 cross compilers (posix threads),
# NSIS for the installer, wine to run Windows programs at build and test
# time, and what fetches and unpacks Qt's source. Installs nothing when
# everything is there.
set -euo pipefail

pacchetti=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    nsis wine64
    cmake ninja-build perl python3 dpkg-dev
    qt6-base-dev qt6-base-dev-tools
    xvfb xauth xdotool imagemagick x11-utils
)

mancanti=()
for p in "${pacchetti[@]}"; do
    stato=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$stato" = installed ] || mancanti+=("$p")
done
[ ${#mancanti[@]} -eq 0 ] && exit 0

echo "windows-deps: installing ${mancanti[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${mancanti[@]}"
