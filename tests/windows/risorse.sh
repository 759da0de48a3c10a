#!/usr/bin/env bash
# What soldelle.exe's resources tell Explorer: an icon, and the project's
# version, in numbers and in words, with the program's name and Italian
# description; and what its manifest asks of Windows: to run as whoever
# starts it, as a program for Windows 10 and 11, aware of each monitor's
# scale (v2, as the toolkit sets it), with UTF-8 as its code page. Read back
# out of the built file.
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

manifesto=$(python3 "$(dirname "$0")/manifesto.py" "$windres" "$programma") || errore "no application manifest"
for riga in "executionLevel asInvoker" "supportedOS {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" \
    "dpiAware true/pm" "dpiAwareness PerMonitorV2" "activeCodePage UTF-8"; do
    grep -qxF "$riga" <<<"$manifesto" || errore "the manifest has no $riga: $manifesto"
done
echo "risorse: icon, version $versione and manifest there"
