#!/usr/bin/env bash
# Installs, on Debian or Ubuntu, whatever the build, the tests, the package
# check and the screenshots need and is not there yet. Safe to run again: it
# installs nothing when everything is present.
set -euo pipefail

pacchetti=(
    g++ make cmake pkg-config
    locales
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libgif-dev libfontconfig-dev
    fonts-liberation fonts-dejavu-core
    clang-format
    xvfb xauth xdotool imagemagick x11-utils python3
    dpkg-dev desktop-file-utils appstream
    dbus at-spi2-core python3-pyatspi python3-gi
    espeak-ng
    lintian devscripts binutils
)

mancanti=()
for p in "${pacchetti[@]}"; do
    stato=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$stato" = installed ] || mancanti+=("$p")
done

if [ ${#mancanti[@]} -eq 0 ]; then
    exit 0
fi

echo "install-deps: installing ${mancanti[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${mancanti[@]}"
