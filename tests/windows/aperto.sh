#!/usr/bin/env bash
# The installer and the uninstaller under wine while Soldelle runs. Silent,
# they change nothing and end with status 2: the installer, over the
# installed copy running or over a copy running from elsewhere (a USB stick,
# which only the mutex the program holds tells); the uninstaller run from a
# copy with _?=<folder>, or in place from its own folder, as the entry runs
# it. Over a soldelle.exe held open by a program without the mutex (an older
# Soldelle), the installer ends with 4 and the uninstaller with 8, both
# changing nothing; interactive, the installer's box about the file is the Italian
# one with Retry and Cancel, and the uninstaller says, in Italian, that it
# did not finish. Interactive, each shows the Italian message asking to
# close Soldelle: Retry while it still runs asks again, Retry once it is
# closed goes ahead (and the install then replaces the program), Cancel
# leaves everything as it was. The directory page gives the room needed with
# a comma. The uninstall done at last says "Disinstallazione completata"
# and leaves nothing.
#
#   aperto.sh INSTALLER.EXE WINE WINESERVER FOLDER TESTI.EXE SOLDELLE.EXE
set -euo pipefail
installatore=$(realpath "$1")
wine=$2
wineserver=$3
cartella=$4
testiExe=$(realpath "$5")
portatile=$(realpath "$6")
qui=$(dirname "$(realpath "$0")")
source "$qui/../../scripts/xvfb.sh"
iniziaLavoro aperto

source "$qui/vino.sh"
preparaVino

utente=$(cd "$WINEPREFIX/drive_c/users" && ls | grep -vx Public | head -n 1)
casa=$WINEPREFIX/drive_c/users/$utente
cartellaProgramma="$casa/AppData/Local/Programs/Soldelle"
cartellaWindows="C:\\users\\$utente\\AppData\\Local\\Programs\\Soldelle"
voce="$casa/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Soldelle.lnk"
chiave='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Soldelle'
messaggio="Soldelle è aperto. Chiudi Soldelle e scegli Riprova per continuare"

# The install as it stands: the program's files with their sizes, times and
# contents (not the folder's own time, which the installer's check that it
# can write there moves), the Start menu entry, the uninstall entry.
impianto() {
    if [ -d "$cartellaProgramma" ]; then
        (cd "$cartellaProgramma" && find . -mindepth 1 -printf '%p %s %T@\n' | sort && sha256sum ./*)
    fi
    ls "$voce" 2>/dev/null || true
    local voci
    if voci=$("$wine" reg query "$chiave" 2>/dev/null); then tr -d '\r' <<<"$voci" | sed '/^$/d'; fi
}
invariato() {
    [ "$(impianto)" = "$1" ] || errore "$2 changed the install: $(diff <(echo "$1") <(impianto) || true)"
}

# The exit status of a Windows program run to its end.
esito() {
    local s=0
    "$wine" "$@" >>"$cartella/wine.log" 2>&1 || s=$?
    echo "$s"
}

# Waits for a window with that title that is not one of those given (the
# main one, a message box gone before) and prints it.
finestraNuova() {
    local titolo=$1 principale=${2:-} vecchio=${3:-} f
    for _ in $(seq 150); do
        for f in $(finestreX "$titolo"); do
            if [ "$f" != "$principale" ] && [ "$f" != "$vecchio" ]; then
                echo "$f"
                return 0
            fi
        done
        sleep 0.2
    done
    errore "no new window titled \"$titolo\""
}

# Starts a program and waits up to a minute for its window, titled $2
# (Soldelle unless told). A search that fails on a window going away as it
# looks is tried again.
avvia() {
    "$wine" "$1" >>"$cartella/programma.log" 2>&1 &
    pid=$!
    finestra=
    for _ in $(seq 60); do
        finestra=$(timeout 1 xdotool search --sync --onlyvisible --name "^${2:-Soldelle}\$" 2>/dev/null | head -n 1) || true
        [ -n "$finestra" ] && return 0
    done
    errore "the program $1 opened no window: $(cat "$cartella/programma.log")"
}
chiudi() {
    python3 "$qui/../chiudi.py" "$finestra"
    aspettaFine 30
    [ "$stato" != 137 ] || errore "Soldelle did not close"
}

# A copy running from elsewhere: only its mutex tells.
mkdir -p "$WINEPREFIX/drive_c/chiavetta"
cp "$portatile" "$WINEPREFIX/drive_c/chiavetta/soldelle.exe"
avvia "$WINEPREFIX/drive_c/chiavetta/soldelle.exe"
s=$(esito "$installatore" /S)
[ "$s" = 2 ] || errore "the silent installer, with Soldelle running from elsewhere, ended with $s, not 2"
[ -z "$(impianto)" ] || errore "the silent installer installed with Soldelle running: $(impianto)"
chiudi
echo "aperto: silent install with a copy running elsewhere: status 2, nothing installed"

s=$(esito "$installatore" /S)
[ "$s" = 0 ] || errore "the silent installer ended with $s"
"$wineserver" -w

# As a deployment script removes it: a copy of the uninstaller, run in
# place on the install folder, so that its status is the uninstall's.
copia="$casa/Temp/Disinstalla.exe"
mkdir -p "$(dirname "$copia")"
cp "$cartellaProgramma/Disinstalla.exe" "$copia"

# A program that holds soldelle.exe without saying so, as a Soldelle from
# before the mutex would: the installer cannot replace it, nor the
# uninstaller remove it, and neither may say it is done.
cp "$WINEPREFIX/drive_c/windows/system32/notepad.exe" "$cartellaProgramma/soldelle.exe"
avvia "$cartellaProgramma/soldelle.exe" ".* - Notepad"
prima=$(impianto)
s=$(esito "$installatore" /S)
[ "$s" = 4 ] || errore "the silent installer over a soldelle.exe held open ended with $s, not 4"
invariato "$prima" "the silent installer over a soldelle.exe held open"
s=$(esito "$copia" /S "_?=$cartellaWindows")
[ "$s" = 8 ] || errore "the silent uninstaller with soldelle.exe held open ended with $s, not 8"
invariato "$prima" "the silent uninstaller with soldelle.exe held open"
# Interactive, the uninstaller says in Italian that it did not finish.
"$wine" "$cartellaProgramma/Disinstalla.exe" "_?=$cartellaWindows" >>"$cartella/disinstalla.log" 2>&1 &
pidDisinstallatore=$!
aspettaTesto "Rimozione da:"
principale=$(finestraNuova "Disinstallazione di Soldelle")
tasto "$principale" Return
aspettaTesto "La disinstallazione non è stata completata correttamente."
tasto "$principale" Return
s=0
wait "$pidDisinstallatore" || s=$?
[ "$s" = 8 ] || errore "the interactive uninstaller with soldelle.exe held open ended with $s, not 8"
invariato "$prima" "the interactive uninstaller with soldelle.exe held open"
# Interactive, the box that says so is in Italian, with Retry and Cancel;
# Cancel leaves the install unfinished, and says so.
"$wine" "$installatore" >>"$cartella/installa.log" 2>&1 &
pidInstallatore=$!
aspettaTesto "Cartella di destinazione"
principale=$(finestraNuova "Installazione di Soldelle")
tasto "$principale" Return
aspettaTesto "Se Soldelle è aperto, chiudilo e scegli Riprova; Annulla interrompe l'installazione."
tasto "$(finestraNuova "Installazione di Soldelle" "$principale")" Escape
aspettaTesto "Installazione interrotta"
tasto "$principale" Return
annullato=0
wait "$pidInstallatore" || annullato=$?
[ "$annullato" = 4 ] || errore "the installer, cancelled over a soldelle.exe held open, ended with $annullato, not 4"
chiudi
s=$(esito "$installatore" /S)
[ "$s" = 0 ] || errore "the silent installer ended with $s once soldelle.exe was free"
echo "aperto: a soldelle.exe held open without the mutex: install 4, uninstall 8, nothing changed, both said so in Italian"

avvia "$cartellaProgramma/soldelle.exe"
prima=$(impianto)

s=$(esito "$installatore" /S)
[ "$s" = 2 ] || errore "the silent installer over the running program ended with $s, not 2"
invariato "$prima" "the silent installer over the running program"

s=$(esito "$copia" /S "_?=$cartellaWindows")
[ "$s" = 2 ] || errore "the silent uninstaller with the program running ended with $s, not 2"
invariato "$prima" "the silent uninstaller with the program running"
s=$(esito "$cartellaProgramma/Disinstalla.exe" /S "_?=$cartellaWindows")
[ "$s" = 2 ] || errore "the uninstaller run in place with the program running ended with $s, not 2"
invariato "$prima" "the uninstaller run in place with the program running"
echo "aperto: silent install 2, silent uninstall 2 from a copy and in place, nothing changed"

# Interactive install over the running program. The times of its files
# set back show whether the installer wrote them again.
touch -d 2001-01-01 "$cartellaProgramma/soldelle.exe" "$cartellaProgramma/LICENSE.txt"
prima=$(impianto)
"$wine" "$installatore" >>"$cartella/installa.log" 2>&1 &
pidInstallatore=$!
aspettaTesto "Cartella di destinazione"
# The room it needs, with a comma, and NSIS's own with a point nowhere.
grep -qE "Spazio richiesto: [0-9]+,[0-9] MB" "$cartella/testi.txt" ||
    errore "the directory page gives no \"Spazio richiesto: N,N MB\": $(cat "$cartella/testi.txt")"
! grep -qE "[0-9]\.[0-9] ?[KMG]B" "$cartella/testi.txt" || errore "the directory page gives a size with a point"
principale=$(finestraNuova "Installazione di Soldelle")
tasto "$principale" Return
aspettaTesto "$messaggio l'installazione"
invariato "$prima" "the installer asking to close Soldelle"
# Retry with Soldelle still running: the same question again, in a box of
# its own.
vecchio=$(finestraNuova "Installazione di Soldelle" "$principale")
tasto "$vecchio" Return
nuovo=$(finestraNuova "Installazione di Soldelle" "$principale" "$vecchio")
aspettaTesto "$messaggio l'installazione"
invariato "$prima" "Retry with Soldelle running"
chiudi
tasto "$nuovo" Return
aspettaTesto "Installazione di Soldelle completata."
[ "$(stat -c %Y "$cartellaProgramma/soldelle.exe")" != "$(date -d 2001-01-01 +%s)" ] ||
    errore "the installer said it was done and did not replace soldelle.exe"
# "Esegui Soldelle" is ticked: closing the last page starts the program.
tasto "$principale" Return
for _ in $(seq 60); do
    finestra=$(timeout 1 xdotool search --sync --onlyvisible --name '^Soldelle$' 2>/dev/null | head -n 1) || true
    [ -n "$finestra" ] && break
done
[ -n "$finestra" ] || errore "the installer's last page did not start Soldelle"
wait "$pidInstallatore" || errore "the installer ended with $?"
echo "aperto: interactive install asked to close Soldelle, asked again on Retry, installed on Retry once closed"

# Interactive uninstall with the program running (the one the installer
# started): Cancel leaves everything.
prima=$(impianto)
"$wine" "$cartellaProgramma/Disinstalla.exe" >>"$cartella/disinstalla.log" 2>&1
aspettaTesto "Rimozione da:"
principale=$(finestraNuova "Disinstallazione di Soldelle")
tasto "$principale" Return
aspettaTesto "$messaggio la disinstallazione"
tasto "$(finestraNuova "Disinstallazione di Soldelle" "$principale")" Escape
aspettaSenza "Disinstallazione di Soldelle"
invariato "$prima" "the uninstaller cancelled"
echo "aperto: interactive uninstall asked to close Soldelle, Cancel changed nothing"

# Closed, the uninstall goes through, and says so in its own words.
python3 "$qui/../chiudi.py" "$finestra"
# Started by the installer, not by this script: gone, and its mutex with
# it, once nothing runs in the prefix.
"$wineserver" -w
"$wine" "$cartellaProgramma/Disinstalla.exe" >>"$cartella/disinstalla.log" 2>&1
aspettaTesto "Rimozione da:"
principale=$(finestraNuova "Disinstallazione di Soldelle")
tasto "$principale" Return
aspettaTesto "La disinstallazione è stata completata correttamente."
# Once as the page's title, once as the status line under it.
[ "$(grep -cxF $'\tDisinstallazione completata' "$cartella/testi.txt")" = 2 ] ||
    errore "the uninstaller's status line is not \"Disinstallazione completata\": $(cat "$cartella/testi.txt")"
! grep -qF "Installazione completata" "$cartella/testi.txt" ||
    errore "the uninstaller says \"Installazione completata\""
tasto "$principale" Return
aspettaSenza "Disinstallazione di Soldelle"
"$wineserver" -w
[ -z "$(impianto)" ] || errore "the uninstall left: $(impianto)"
echo "aperto: interactive uninstall once Soldelle was closed said so and left nothing"
echo "aperto: ok"
