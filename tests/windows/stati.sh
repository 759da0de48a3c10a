#!/usr/bin/env bash
# The installer's and the uninstaller's exit statuses under wine: one row of
# the table below for each way an install or an uninstall can end that a
# deployment script must tell apart, each in a wine prefix of its own (a
# copy of one made once), a few side by side. Each row checks the status and
# that the install is what the status says: nothing changed, nothing
# registered, one copy, nothing left behind in the folder or in %TEMP%.
# (Soldelle open, 2, and a file held by another program, 4 and 8, are
# aperto.sh's.)
#
#   stati.sh INSTALLER.EXE WINE WINESERVER FOLDER SOLDELLE.EXE
set -euo pipefail
installatore=$(realpath "$1")
wine=$2
wineserver=$3
cartella=$4
portatile=$(realpath "$5")
qui=$(dirname "$(realpath "$0")")
source "$qui/../../scripts/xvfb.sh"
iniziaLavoro stati

source "$qui/vino.sh"
preparaVino
base=$WINEPREFIX
utente=$(cd "$base/drive_c/users" && ls | grep -vx Public | head -n 1)
programmiWindows="C:\\users\\$utente\\AppData\\Local\\Programs"
predefinita="$programmiWindows\\Soldelle"
chiave='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Soldelle'
installatoreWindows=$("$wine" winepath -w "$installatore" 2>/dev/null | tr -d '\r')
"$wineserver" -w

# In a row's prefix: a Windows path's Linux one; the exit status of a
# Windows program; of a line run as a batch file, as a technician's script
# runs it; a row's end when the status is not the one expected.
linux() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
esito() {
    local s=0
    "$wine" "$@" >>"$registro" 2>&1 || s=$?
    echo "$s"
}
script() {
    printf '%s\r\n' "$1" >"$WINEPREFIX/drive_c/script.bat"
    esito cmd /c 'C:\script.bat'
}
atteso() {
    local stato=$1 cosa=$2 s
    shift 2
    s=$("$@")
    [ "$s" = "$stato" ] || errore "$cosa ended with $s, not $stato"
}
# What the registry says of the install ("" if nothing).
registrata() {
    "$wine" reg query "$chiave" /v InstallLocation 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *InstallLocation *REG_SZ *//p'
}
voce() { echo "$WINEPREFIX/drive_c/users/$utente/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Soldelle.lnk"; }
# The whole install in that folder, and registered there.
installato() {
    local c
    c=$(linux "$1")
    for f in soldelle.exe LICENSE.txt Disinstalla.exe; do
        [ -f "$c/$f" ] || errore "$2: $f is not in $1"
    done
    [ -f "$(voce)" ] || errore "$2: no Start menu entry"
    [ "$(registrata)" = "$1" ] || errore "$2: the install is registered in \"$(registrata)\", not $1"
}
# Nothing of an install: no folder, no entry, no Start menu entry.
niente() {
    [ ! -e "$(linux "$predefinita")" ] || errore "$1: left $(ls -A "$(linux "$predefinita")")"
    [ -z "$(registrata)" ] || errore "$1: left the entry for $(registrata)"
    [ ! -e "$(voce)" ] || errore "$1: left the Start menu entry"
}
# Until the folder is gone (the uninstaller run in place removes itself
# once it has ended) and %TEMP% holds nothing of an uninstaller.
sgombro() {
    local temp
    temp=$(linux 'C:\users\'"$utente"'\Temp')
    for _ in $(seq 150); do
        if [ ! -e "$(linux "$1")" ] && [ -z "$(ls -A "$temp" | grep -i -e '^~nsu' -e disinstalla -e '^ns.*\.tmp$')" ]; then
            return 0
        fi
        sleep 0.2
    done
    errore "$2: left $(ls -A "$(linux "$1")" 2>/dev/null) in $1, $(ls -A "$temp") in %TEMP%"
}

# --- The rows: what each does and what it must end with. ---
riga_windows7() {
    "$wine" reg add 'HKCU\Software\Wine' /v Version /d win7 /f >>"$registro" 2>&1
    atteso 7 "the installer on Windows 7" esito "$installatore" /S
    niente "the installer on Windows 7"
}

# The silent installer into P:\Soldelle, P: a small file system of its own
# (tmpfs, of that size and with those mount options), in a mount namespace
# where wine runs whole; what it ends with, then what is left on P:, in
# $stato and $resto. A folder Soldelle is made there first if told.
suDisco() {
    local spazio=$1 opzioni=$2 cartellaPrima=${3:-} disco=$WINEPREFIX/../disco
    mkdir -p "$disco"
    ln -sfn "$disco" "$WINEPREFIX/dosdevices/p:"
    unshare -rm bash -c 'mount -t tmpfs -o size="$1" disco "$2" || exit 1
        if [ -n "$7" ]; then mkdir "$2/Soldelle"; fi
        mount -o remount,"$8" "$2" || exit 1
        s=0; "$3" "$4" /S "/D=P:\Soldelle" >>"$6" 2>&1 || s=$?; "$5" -w
        echo "$s" >"$2.stato"; ls -A "$2" >"$2.resto"; rmdir "$2/Soldelle" 2>/dev/null || true' \
        _ "$spazio" "$disco" "$wine" "$installatore" "$wineserver" "$registro" "$cartellaPrima" "$opzioni" ||
        errore "no small disk could be made"
    stato=$(cat "$disco.stato")
    resto=$(cat "$disco.resto")
}
# Where no mount namespace may be made (a container that forbids it), the
# rows that need one say they were skipped.
senzaDischi() {
    if unshare -rm true 2>/dev/null; then return 1; fi
    echo "skipped: no mount namespace here to make a small disk in" >"$WINEPREFIX/../saltata"
}

riga_scrittura() {
    senzaDischi && return 0
    suDisco 1m ro
    [ "$stato" = 4 ] || errore "the installer onto a read-only disk ended with $stato, not 4"
    niente "the installer onto a read-only disk"
    suDisco 1m ro si
    [ "$stato" = 4 ] || errore "the installer into a folder that cannot be written ended with $stato, not 4"
    [ "$resto" = Soldelle ] || errore "the installer into a folder that cannot be written left $resto"
    niente "the installer into a folder that cannot be written"
}

# On a disk with room for soldelle.exe but not for the uninstaller.
riga_disco() {
    senzaDischi && return 0
    suDisco $(($(stat -c %s "$portatile") + 64 * 1024)) rw
    [ "$stato" = 5 ] || errore "the installer on a full disk ended with $stato, not 5"
    [ -z "$resto" ] || errore "the installer on a full disk left $resto"
    niente "the installer on a full disk"
}

riga_altra() {
    local f=
    atteso 0 "the installer" esito "$installatore" /S
    "$wine" "$installatore" >>"$registro" 2>&1 &
    local interattivo=$!
    for _ in $(seq 150); do
        f=$(finestreX "Installazione di Soldelle" | head -n 1)
        [ -n "$f" ] && break
        sleep 0.2
    done
    [ -n "$f" ] || errore "the interactive installer showed no window"
    atteso 6 "a silent installer while another runs" esito "$installatore" /S
    cp "$(linux "$predefinita")/Disinstalla.exe" "$WINEPREFIX/drive_c/Disinstalla.exe"
    atteso 6 "a silent uninstaller while an installer runs" esito 'C:\Disinstalla.exe' /S "_?=$predefinita"
    tasto "$f" Escape
    wait "$interattivo" || true
    installato "$predefinita" "an install or an uninstall while another runs"
}

riga_cartella() {
    local copia='C:\copia\Disinstalla.exe'
    atteso 0 "the installer" esito "$installatore" /S
    mkdir "$WINEPREFIX/drive_c/copia"
    cp "$(linux "$predefinita")/Disinstalla.exe" "$(linux "$copia")"
    atteso 3 "the uninstaller for a misspelt folder" esito "$copia" /S "_?=${predefinita%e}"
    installato "$predefinita" "the uninstaller for a misspelt folder"
    # NSIS takes a quoted _?= for no _?= at all: it hands over to a copy
    # of itself, for its own folder, and ends at once. The copy removes
    # nothing, and nothing of it stays in %TEMP%.
    atteso 0 "the uninstaller with a quoted _?=" script "\"$copia\" /S \"_?=$predefinita\""
    "$wineserver" -w
    installato "$predefinita" "the uninstaller with a quoted _?="
    sgombro 'C:\nessuna' "the uninstaller with a quoted _?="
    # With slashes NSIS itself stops before the uninstaller's own checks:
    # its status for an uninstall it could not start, and nothing removed.
    atteso 2 "the uninstaller for a folder written with slashes" esito "$copia" /S "_?=${predefinita//\\//}"
    installato "$predefinita" "the uninstaller for a folder written with slashes"
    # The same folder spelt otherwise: its case, its drive's, a backslash
    # at the end.
    local altra=${predefinita^^}
    altra="c${altra:1}\\"
    atteso 0 "the uninstaller for $altra" esito "$copia" /S "_?=$altra"
    rm "$(linux "$copia")"
    niente "the uninstaller for $altra"
}

riga_altrove() {
    local altrove='C:\Altra cartella\Soldelle' riga
    atteso 0 "the installer" esito "$installatore" /S
    atteso 0 "the installer into another folder" script "\"$installatoreWindows\" /S /D=$altrove"
    [ ! -e "$(linux "$predefinita")" ] || errore "a reinstall into another folder left the first copy"
    installato "$altrove" "the installer into another folder"
    grep -qaF "Altra cartella" "$(voce)" || errore "the Start menu entry does not open the new copy"
    # The entry's own command, as a deployment tool runs it: it waits.
    riga=$("$wine" reg query "$chiave" /v QuietUninstallString 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
    atteso 0 "the entry's QuietUninstallString" script "$riga"
    [ -z "$(registrata)" ] || errore "QuietUninstallString ended before the entry was removed"
    [ ! -e "$(linux "$altrove")/soldelle.exe" ] || errore "QuietUninstallString ended before soldelle.exe was removed"
    sgombro "$altrove" "QuietUninstallString"
    niente "QuietUninstallString"
}

riga_semplice() {
    atteso 0 "the installer" esito "$installatore" /S
    # The README's line.
    atteso 0 "the README's uninstall" \
        script '"%LOCALAPPDATA%\Programs\Soldelle\Disinstalla.exe" /S _?=%LOCALAPPDATA%\Programs\Soldelle'
    sgombro "$predefinita" "the README's uninstall"
    niente "the README's uninstall"
    # Run plainly, NSIS hands over to a copy of it in %TEMP%.
    atteso 0 "the installer" esito "$installatore" /S
    atteso 0 "the uninstaller run plainly" esito "$(linux "$predefinita")/Disinstalla.exe" /S
    sgombro "$predefinita" "the uninstaller run plainly"
    niente "the uninstaller run plainly"
}

# name and what it shows, the table's rows
righe=(
    "windows7|on Windows 7 the installer stops, 7, with nothing installed"
    "scrittura|onto a read-only disk, or into a folder there, the installer stops, 4, with nothing installed"
    "disco|on a disk with no room for the uninstaller the installer stops, 5, with nothing registered or left"
    "altra|beside a running installer another install or uninstall stops, 6, changing nothing"
    "cartella|the uninstaller removes nothing, 3, but the registered folder, however spelt; given a quoted _?=, nothing"
    "altrove|a reinstall into another folder leaves one copy; the entry's QuietUninstallString waits and leaves nothing"
    "semplice|the README's uninstall and the uninstaller run plainly leave nothing, not even in %TEMP%"
)

corse=()
for voceTabella in "${righe[@]}"; do
    nome=${voceTabella%%|*}
    mkdir -p "$cartella/$nome"
    (
        export WINEPREFIX=$cartella/$nome/prefisso
        registro=$cartella/$nome/wine.log
        nomeLavoro="stati: $nome"
        trap '"$wineserver" -k 2>/dev/null || true' EXIT
        cp -a "$base" "$WINEPREFIX"
        "riga_$nome"
        "$wineserver" -w
        echo ok >"$cartella/$nome/fatto"
    ) >"$cartella/$nome/riga.log" 2>&1 &
    corse+=($!)
    # Three rows at a time: each is a wine of its own.
    while vive=($(for p in "${corse[@]}"; do kill -0 "$p" 2>/dev/null && echo "$p"; done)) && [ "${#vive[@]}" -ge 3 ]; do
        wait -n "${vive[@]}" 2>/dev/null || true
    done
done
for p in "${corse[@]}"; do wait "$p" || true; done

falliti=0
for voceTabella in "${righe[@]}"; do
    nome=${voceTabella%%|*}
    if [ -f "$cartella/$nome/fatto" ]; then
        if [ -f "$cartella/$nome/saltata" ]; then
            echo "stati: $nome: $(cat "$cartella/$nome/saltata")"
        else
            echo "stati: $nome: ${voceTabella#*|}"
        fi
        rm -rf "$cartella/$nome/prefisso"
    else
        echo "stati: $nome FAILED: $(tail -n 5 "$cartella/$nome/riga.log")" >&2
        falliti=1
    fi
done
[ "$falliti" = 0 ] || exit 1
echo "stati: ok"
