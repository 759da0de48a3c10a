#!/usr/bin/env bash
# Writes the release's files into one folder, the same bytes from any
# checkout of the same commit, in any folder, at any time:
#
#   soldelle_VERSION_amd64.deb     the Debian package (scripts/package.sh)
#   soldelle.exe                   the portable Windows program (make windows)
#   Soldelle-VERSION-win64.exe     its installer (make windows)
#   soldelle.html                  the drill as one web page
#   soldelle-sito.zip              the installable offline site, in a folder soldelle/
#   SHA256SUMS                     every file's checksum, for sha256sum -c
#
# Usage: dist.sh DIST [--senza-windows]; the builds go to DIST's sibling
# folder rilascio/ (build/rilascio for build/dist), each made anew. Every
# time a file records is the changelog's last entry's (SOURCE_DATE_EPOCH);
# each build's own part in that (paths mapped out, times taken from the
# epoch) is its own: debian/, cmake/indurimento.cmake, the Windows build's.
set -euo pipefail
sorgente=$(realpath "$(dirname "$0")/..")
dist=${1:?usage: dist.sh DIST [--senza-windows]}
windows=true
[ "${2:-}" != --senza-windows ] || windows=false
mkdir -p "$dist"
dist=$(realpath "$dist")
lavori=$(dirname "$dist")/rilascio
export JOBS=${JOBS:-$(nproc)}

SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$sorgente/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
# Times written as local times (a zip's) are then the same everywhere.
export TZ=UTC
versione=$(dpkg-parsechangelog -l "$sorgente/debian/changelog" -S Version)
passo() { echo "dist: $*" >&2; }

rm -rf "$dist" "$lavori"
mkdir -p "$dist" "$lavori"

passo "the Debian package"
deb=$(bash "$sorgente/scripts/package.sh" "$lavori/debian")
cp "$deb" "$dist/"

passo "the web page and the site"
cmake -S "$sorgente" -B "$lavori/web" -DSOLDELLE_WEB=ON -DBUILD_TESTING=OFF >"$lavori/web.log" 2>&1 &&
    cmake --build "$lavori/web" -j "$JOBS" --target pagina >>"$lavori/web.log" 2>&1 || {
    tail -n 40 "$lavori/web.log" >&2
    passo "the web build failed; its log is $lavori/web.log"
    exit 1
}
cp "$lavori/web/web/soldelle.html" "$dist/"
# The site as one zip: entries in name order, no directory entries, no
# owner or extra times, every time and mode the same.
copia=$lavori/zip/soldelle
mkdir -p "$copia"
cp -r "$lavori/web/web/sito/." "$copia/"
find "$copia" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$copia" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$lavori/zip" && find soldelle -type f | LC_ALL=C sort | zip -X -D -9 -q "$dist/soldelle-sito.zip" -@)

if $windows; then
    passo "the Windows program and its installer"
    make -C "$sorgente" windows WINDOWS="$lavori/windows" >"$lavori/windows.log" 2>&1 || {
        tail -n 40 "$lavori/windows.log" >&2
        passo "the Windows build failed; its log is $lavori/windows.log"
        exit 1
    }
    cp "$lavori/windows/soldelle.exe" "$lavori/windows/Soldelle-$versione-win64.exe" "$dist/"
fi

(cd "$dist" && LC_ALL=C && sha256sum -- * >SHA256SUMS)
passo "$dist:"
(cd "$dist" && cat SHA256SUMS) >&2
