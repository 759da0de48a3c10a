#!/usr/bin/env bash
# Installs, on Debian or Ubuntu, whatever the build, the tests, the package
# check and the screenshots need and is not there yet. Safe to run again: it
# installs nothing when everything is present.
set -euo pipefail
source "$(dirname "$0")/pacchetti.sh"

pacchetti=(
    g++ make cmake pkg-config
    locales
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libgif-dev libfontconfig-dev libxau-dev
    fonts-liberation fonts-dejavu-core
    clang-format
    xvfb xauth xdotool imagemagick x11-utils python3
    dpkg-dev desktop-file-utils appstream
    dbus at-spi2-core python3-pyatspi python3-gi
    espeak-ng orca speech-dispatcher speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins
    lintian devscripts binutils
    emscripten chromium
)
# The web page's tests run in node; a node from elsewhere (NodeSource, nvm)
# serves as well as Debian's, whose own npm would conflict with it.
command -v node >/dev/null || pacchetti+=(nodejs)
command -v npm >/dev/null || pacchetti+=(npm)

installaMancanti install-deps "${pacchetti[@]}"

# The browser tests' node packages, exactly as the lock file pins them; no
# browser is downloaded, the tests drive /usr/bin/chromium.
prove="$(dirname "$0")/../tests/web"
if [ ! -f "$prove/node_modules/.package-lock.json" ] ||
    [ "$prove/package-lock.json" -nt "$prove/node_modules/.package-lock.json" ]; then
    echo "install-deps: npm ci in tests/web"
    (cd "$prove" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
