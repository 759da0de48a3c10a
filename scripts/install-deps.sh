#!/usr/bin/env bash
# Installs, on Debian or Ubuntu, what a command needs and is not there yet,
# and nothing more. Usage: install-deps.sh [WHAT...], each WHAT one of
#
#   build    the program itself (make run, make install)
#   web      the build and emscripten, for the web page (make web)
#   test     the web page and all that the tests drive: virtual X, the
#            screen reader's interface, the browsers, the picture generator,
#            a web server to put the site on
#   package  the build and the Debian package's tools (make package,
#            make check-package, make dist with web)
#   orca     the build and the screen reader, to listen to (make orca)
#   ci       all of the above
#
# With none, build. Safe to run again: it installs nothing when everything
# is present.
set -euo pipefail
source "$(dirname "$0")/pacchetti.sh"

build=(
    g++ make cmake pkg-config dpkg-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    fonts-liberation
)
web=(emscripten imagemagick)
# The web page's tests run in node; a node from elsewhere (NodeSource, nvm)
# serves as well as Debian's, whose own npm would conflict with it.
nodo=()
command -v node >/dev/null || nodo+=(nodejs)
command -v npm >/dev/null || nodo+=(npm)
test=(
    "${web[@]}" "${nodo[@]}"
    locales fonts-dejavu-core libgif-dev espeak-ng
    xvfb xauth xdotool imagemagick x11-utils python3 qt6-wayland
    desktop-file-utils appstream groff-base
    dbus at-spi2-core python3-pyatspi python3-gi
    chromium firefox-esr webkit2gtk-driver
    nginx
)
# Debian's own build and checks: debhelper, lintian, piuparts and autopkgtest
# in chroots of their own (debootstrap, mmdebstrap), diffoscope to show what
# two builds that should be the same differ in, zip for the site.
package=(
    dpkg-dev debhelper lintian devscripts binutils desktop-file-utils appstream
    xvfb xauth x11-utils xdotool
    piuparts debootstrap autopkgtest mmdebstrap diffoscope-minimal zip
)
orca=(
    xvfb xauth xdotool x11-utils dbus at-spi2-core python3-pyatspi python3-gi
    orca speech-dispatcher speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins espeak-ng
)
ci=(clang-format "${test[@]}" "${package[@]}" "${orca[@]}")

[ $# -gt 0 ] || set -- build
pacchetti=("${build[@]}")
perNode=false
for cosa in "$@"; do
    case $cosa in
    build) ;;
    web) pacchetti+=("${web[@]}") ;;
    test)
        pacchetti+=("${test[@]}")
        perNode=true
        ;;
    ci)
        pacchetti+=("${ci[@]}")
        perNode=true
        ;;
    package) pacchetti+=("${package[@]}") ;;
    orca) pacchetti+=("${orca[@]}") ;;
    *)
        echo "install-deps: unknown WHAT \"$cosa\" (build, web, test, package, orca, ci)" >&2
        exit 2
        ;;
    esac
done

installaMancanti install-deps "${pacchetti[@]}"

# The browser tests' node packages, exactly as the lock file pins them; no
# browser is downloaded, the tests drive the system's browsers.
prove="$(dirname "$0")/../tests/web"
if $perNode && { [ ! -f "$prove/node_modules/.package-lock.json" ] ||
    [ "$prove/package-lock.json" -nt "$prove/node_modules/.package-lock.json" ]; }; then
    log=$(registro install-deps)
    echo "install-deps: npm ci in tests/web; log in $log"
    if ! (cd "$prove" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund) >>"$log" 2>&1; then
        cat "$log" >&2
        echo "install-deps: npm ci failed; its log is $log" >&2
        exit 1
    fi
fi
