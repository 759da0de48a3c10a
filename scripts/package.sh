#!/usr/bin/env bash
# Makes the Debian package from an already built tree and prints its path.
# Usage: package.sh BUILD. Building the tree is left to the caller (make
# package builds first); what goes in the package is cmake/installazione.cmake.
set -euo pipefail
build=$(realpath "${1:?usage: package.sh BUILD}")
[ -f "$build/CPackConfig.cmake" ] || { echo "package: $build is not a configured build tree" >&2; exit 1; }

uscita=$build/pacchetti
rm -rf "$uscita/_CPack_Packages"
rm -f "$uscita"/soldelle_*.deb
# cpack prints its own progress; only the package path goes to stdout.
cpack -G DEB -B "$uscita" --config "$build/CPackConfig.cmake" >&2
shopt -s nullglob
pacchetti=("$uscita"/soldelle_*.deb)
[ ${#pacchetti[@]} -eq 1 ] || { echo "package: expected one .deb in $uscita, found ${#pacchetti[@]}" >&2; exit 1; }
echo "${pacchetti[0]}"
