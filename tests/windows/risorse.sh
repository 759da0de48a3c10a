#!/usr/bin/env bash
# What soldelle.exe's resources tell Explorer: an icon, and the project's
# version, in numbers and in words, with the program's name and Italian
# description, read back out of the built file.
#
#   risorse.sh SOLDELLE.EXE WINDRES VERSION DESCRIPTION
set -euo pipefail
programma=$1
windres=$2
versione=$3
descrizione=$4
errore() {
    echo "risorse: $*" >&2
    exit 1
}

# As resource script, one statement a line, spaces squeezed.
rc=$("$windres" -J coff -i "$programma" -O rc) || errore "the resources of $programma cannot be read"
rc=$(tr -s ' \t' '  ' <<<"$rc" | sed 's/^ //')
IFS=. read -r maggiore minore correzione <<<"$versione"
numeri="$maggiore, $minore, $correzione, 0"

grep -q 'RT_GROUP_ICON' <<<"$rc" || errore "no icon"
grep -q VERSIONINFO <<<"$rc" || errore "no version"
for riga in "FILEVERSION $numeri" "PRODUCTVERSION $numeri" \
    'BLOCK "041004B0"' 'VALUE "Translation", 0x410, 1200' \
    "VALUE \"FileVersion\", \"$versione\"" "VALUE \"ProductVersion\", \"$versione\"" \
    'VALUE "ProductName", "Soldelle"' "VALUE \"FileDescription\", \"$descrizione\"" \
    'VALUE "OriginalFilename", "soldelle.exe"'; do
    grep -qxF "$riga" <<<"$rc" || errore "the version has no $riga"
done
echo "risorse: icon and version $versione there"
