#!/usr/bin/env bash
# The installer under wine, silently: it asks for no administrator rights,
# declares its DPI awareness and Windows 10 and 11, carries its version in
# Italian, and puts the program, its licence and the uninstaller in the
# user's own programs folder, an Italian Start menu entry and an entry among
# the installed programs with the version and the size, and nothing for all
# users; the uninstaller carries its own version, in Italian; the installed
# program starts. The uninstaller, run as a deployment
# script runs it (a copy, in place on the folder, silently), ends with
# status 0 and takes every one of them away again, leaving nothing named
# Soldelle in the prefix.
#
#   installatore.sh INSTALLER.EXE WINE WINESERVER FOLDER DESCRIPTION WINDRES VERSION
set -euo pipefail
installatore=$(realpath "$1")
wine=$2
wineserver=$3
cartella=$4
descrizione=$5
windres=$6
versione=$7
qui=$(dirname "$(realpath "$0")")
source "$qui/../../scripts/xvfb.sh"
iniziaLavoro installatore

# It asks Windows for no administrator rights: its manifest runs it as
# whoever starts it. (Under wine every user is an administrator, so only
# the manifest tells.)
manifesto=$(python3 "$qui/manifesto.py" "$windres" "$installatore") || errore "the installer has no manifest"
for riga in "executionLevel asInvoker" "dpiAware true"; do
    grep -qxF "$riga" <<<"$manifesto" || errore "the installer's manifest has no $riga: $manifesto"
done
# Written for Windows 10 and 11 (one id for both), not for every Windows
# NSIS knows, as it would say by itself.
[ "$(grep supportedOS <<<"$manifesto")" = "supportedOS {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" ] ||
    errore "the installer's manifest does not name Windows 10 and 11 alone: $manifesto"
# Its version as the file's properties show it, in Italian (0x0410).
rc=$("$windres" -J coff -i "$installatore" -O rc | tr -s ' \t' '  ' | sed 's/^ //') ||
    errore "the installer's resources cannot be read"
IFS=. read -r maggiore minore correzione <<<"$versione"
for riga in "FILEVERSION $maggiore, $minore, $correzione, 0" "PRODUCTVERSION $maggiore, $minore, $correzione, 0" \
    'BLOCK "041004e4"' "VALUE \"ProductName\", \"Soldelle\"" "VALUE \"ProductVersion\", \"$versione\"" \
    'VALUE "FileDescription", "Installazione di Soldelle"' "VALUE \"Comments\", \"$descrizione\""; do
    grep -qxF "$riga" <<<"$rc" || errore "the installer's version has no $riga"
done

source "$qui/vino.sh"
preparaVino

# What the prefix holds, less wine's own bookkeeping, before and after.
inventario() {
    (cd "$WINEPREFIX" && find drive_c -path 'drive_c/windows' -prune -o -print | sort)
}
inventario >"$cartella/prima.txt"

utente=$(cd "$WINEPREFIX/drive_c/users" && ls | grep -vx Public | head -n 1)
casa=$WINEPREFIX/drive_c/users/$utente
cartellaProgramma="$casa/AppData/Local/Programs/Soldelle"
voce="$casa/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Soldelle.lnk"
chiave='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Soldelle'

"$wine" "$installatore" /S >"$cartella/installa.log" 2>&1 || errore "the installer failed: $(cat "$cartella/installa.log")"
"$wineserver" -w

for f in soldelle.exe LICENSE.txt Disinstalla.exe; do
    [ -f "$cartellaProgramma/$f" ] || errore "$f is not in the user's programs folder"
done
# The uninstaller's properties name it, not the installer.
rc=$("$windres" -J coff -i "$cartellaProgramma/Disinstalla.exe" -O rc | tr -s ' \t' '  ' | sed 's/^ //') ||
    errore "the uninstaller's resources cannot be read"
for riga in 'VALUE "FileDescription", "Disinstallazione di Soldelle"' 'VALUE "OriginalFilename", "Disinstalla.exe"' \
    "VALUE \"ProductVersion\", \"$versione\""; do
    grep -qxF "$riga" <<<"$rc" || errore "the uninstaller's version has no $riga"
done
[ -f "$voce" ] || errore "no Start menu entry Soldelle.lnk"
# The entry opens the program and says in Italian what it is.
python3 - "$voce" "$descrizione" <<'FINE' || errore "the Start menu entry does not open soldelle.exe with its Italian description"
import sys
dati = open(sys.argv[1], "rb").read()
testi = [t.encode(c) for t in ("soldelle.exe", sys.argv[2]) for c in ("utf-16-le", "latin-1")]
sys.exit(not (any(testi[i] in dati for i in (0, 1)) and any(testi[i] in dati for i in (2, 3))))
FINE
registro=$("$wine" reg query "$chiave" 2>&1) || errore "no entry among the installed programs: $registro"
for campo in DisplayName DisplayVersion UninstallString QuietUninstallString InstallLocation DisplayIcon EstimatedSize; do
    grep -q "$campo" <<<"$registro" || errore "the installed programs' entry has no $campo"
done
registro=$(tr -d '\r' <<<"$registro" | tr -s ' ' ' ')
grep -qxF " DisplayVersion REG_SZ $versione" <<<"$registro" || errore "the entry's version is not $versione: $registro"
# The size, in KiB, of what was installed.
chilo=$(find "$cartellaProgramma" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "0x%x", int(s / 1024) }')
grep -qxF " EstimatedSize REG_DWORD $chilo" <<<"$registro" || errore "the entry's size is not $chilo KiB: $registro"
# Nothing for all users: no Program Files folder, no machine-wide entry.
[ ! -e "$WINEPREFIX/drive_c/Program Files/Soldelle" ] || errore "installed into Program Files"
! grep -qi soldelle "$WINEPREFIX/system.reg" || errore "the installer wrote to the machine's registry"
echo "installatore: installed in $(du -sh "$cartellaProgramma" | cut -f1), Start menu entry and uninstall entry there"

# The installed program opens its window.
"$wine" "$cartellaProgramma/soldelle.exe" >"$cartella/programma.log" 2>&1 &
pid=$!
finestra=$(aspettaFinestra 60) || true
[ -n "$finestra" ] || errore "the installed program opened no window: $(cat "$cartella/programma.log")"
python3 "$qui/../chiudi.py" "$finestra"
aspettaFine 20
[ "$stato" != 137 ] || errore "the installed program did not close"
"$wineserver" -w

copia="$casa/Temp/Disinstalla.exe"
mkdir -p "$(dirname "$copia")"
cp "$cartellaProgramma/Disinstalla.exe" "$copia"
"$wine" "$copia" /S "_?=C:\\users\\$utente\\AppData\\Local\\Programs\\Soldelle" >"$cartella/disinstalla.log" 2>&1 ||
    errore "the uninstaller ended with $?: $(cat "$cartella/disinstalla.log")"
rm "$copia"
"$wineserver" -w

[ ! -e "$cartellaProgramma" ] || errore "the program's folder is still there: $(ls "$cartellaProgramma")"
[ ! -e "$voce" ] || errore "the Start menu entry is still there"
! "$wine" reg query "$chiave" >/dev/null 2>&1 || errore "the installed programs' entry is still there"
! grep -qi soldelle "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg" ||
    errore "the registry still names Soldelle: $(grep -i soldelle "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg")"
inventario >"$cartella/dopo.txt"
avanzi=$(comm -13 "$cartella/prima.txt" "$cartella/dopo.txt" | grep -i soldelle || true)
[ -z "$avanzi" ] || errore "left behind: $avanzi"
echo "installatore: uninstalled, nothing left"
echo "installatore: ok"
