#!/usr/bin/env bash
# Makes the Debian source and binary packages the way Debian does, with
# dpkg-buildpackage from debian/, and prints the binary package's path.
# Usage: package.sh BUILD. The packages go to BUILD/pacchetti/, beside the
# copy of the source tree they are built from (BUILD/pacchetti/soldelle-VERSION,
# whose obj-* folder keeps the build for scripts/check-package.sh to read).
# The copy holds the files git knows, as they are in the worktree, changes
# not yet committed included; outside a git checkout, every file but the
# build folders. What goes in the package is debian/'s and
# cmake/installazione.cmake's; checking it is scripts/check-package.sh's.
set -euo pipefail
sorgente=$(realpath "$(dirname "$0")/..")
build=${1:?usage: package.sh BUILD}
mkdir -p "$build"
build=$(realpath "$build")
uscita=$build/pacchetti

versione=$(dpkg-parsechangelog -l "$sorgente/debian/changelog" -S Version)
copia=$uscita/soldelle-$versione
rm -rf "$uscita"
mkdir -p "$copia"
if git -C "$sorgente" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files deleted in the worktree are left out, as a build would.
    (cd "$sorgente" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -xmf - -C "$copia"
else
    tar -C "$sorgente" --exclude=./.git --exclude='./build*' --exclude=./tests/web/node_modules -cf - . | tar -xmf - -C "$copia"
fi

# dpkg-buildpackage takes the time of every file it writes from the
# changelog's last entry (SOURCE_DATE_EPOCH) and prints its own progress;
# only the package path goes to stdout. Unsigned: a release is signed by
# its checksums' publisher, not here.
lavori=${JOBS:-$(nproc)}
(cd "$copia" && DEB_BUILD_OPTIONS="parallel=$lavori ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc >"$uscita/dpkg-buildpackage.log" 2>&1) || {
    tail -n 60 "$uscita/dpkg-buildpackage.log" >&2
    echo "package: dpkg-buildpackage failed; its log is $uscita/dpkg-buildpackage.log" >&2
    exit 1
}
shopt -s nullglob
pacchetti=("$uscita"/soldelle_"$versione"_*.deb)
[ ${#pacchetti[@]} -eq 1 ] || { echo "package: expected one soldelle_${versione}_*.deb in $uscita, found ${#pacchetti[@]}" >&2; exit 1; }
echo "${pacchetti[0]}"
