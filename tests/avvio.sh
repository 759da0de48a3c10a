#!/usr/bin/env bash
# How the built program starts, or says in one line why it cannot, through
# the toolkit's own path: one table of cases against real virtual X servers
# (one that refuses clients without its cookie, one asked for a screen it
# lacks) and stand-ins for what no real server does on purpose (a display
# that takes the connection and never answers, an X server that answers
# the connection and then stalls, a Wayland compositor that never answers).
# Every failure ends in one clean line and status 1, every hang at the
# start-up deadline; the toolkit's own options are honoured. After the
# table: a server that goes away under the window, and where the plainest
# Qt window starts under a process or address-space limit, the program
# starts too.
# Usage: avvio.sh BINARY PLAIN_WINDOW
set -euo pipefail
programma=$(realpath "$1")
semplice=$(realpath "$2")
qui=$(dirname "$(realpath "$0")")
source "$qui/../scripts/xvfb.sh"
iniziaLavoro avvio

# The program's deadline over its whole start, as it prints it.
limite=5

altri=()
fine() {
    for p in "${altri[@]}"; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    fineLavoro
}
trap fine EXIT

# The start is the toolkit's: the program links neither X nor Wayland itself.
if readelf -d "$programma" | grep -E 'NEEDED.*(libxcb|libX11|libwayland)'; then
    errore "the program links a window system's library of its own"
fi

# Whether a text holds a control character (C0, DEL, C1) or a bidirectional
# embedding, override or isolate, or bytes that are not UTF-8.
sporco() {
    python3 -c '
import re, sys
try:
    testo = sys.stdin.buffer.read().decode("utf-8")
except UnicodeDecodeError:
    sys.exit(0)
sys.exit(0 if re.search("[\x00-\x09\x0b-\x1f\x7f-\x9f\u202a-\u202e\u2066-\u2069]", testo) else 1)'
}

# Runs the command after DISPLAY and succeeds when a window of the program's
# title shows on that display within 10 s; the process is ended either way.
# The command may be wrapped (env, prlimit, setpriv): the window is looked
# for by its title.
siApre() {
    local schermo=$1
    shift
    cerca() { DISPLAY=$schermo XAUTHORITY=$lavoro/autorita xdotool search --onlyvisible --name '^Soldelle$' >/dev/null 2>&1; }
    "$@" >>"$lavoro/programma.log" 2>&1 &
    local p=$! trovato=1
    for _ in $(seq 200); do
        if cerca; then
            trovato=0
            break
        fi
        kill -0 "$p" 2>/dev/null || break
        sleep 0.05
    done
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
    # Gone before the next case looks for its window.
    for _ in $(seq 100); do
        cerca || break
        sleep 0.05
    done
    return $trovato
}

# A stand-in server, started in the background: it prints where it listens
# (a display name for "tcp", else the socket's path), which becomes $presso.
# Usage: finto MODE tcp|PATH [X SOCKET to relay to]
#   muto     accepts and never answers
#   inoltra  relays to a real X server until it has answered the connection, then stalls
cat >"$lavoro/finto.py" <<'EOF'
import os, socket, struct, sys, threading

modo, dove = sys.argv[1], sys.argv[2]
if dove == "tcp":
    for numero in range(1000 + os.getpid() % 1000, 3000):
        s = socket.socket()
        try:
            s.bind(("127.0.0.1", 6000 + numero))
            break
        except OSError:
            s.close()
    dove = f"127.0.0.1:{numero}"
else:
    s = socket.socket(socket.AF_UNIX)
    s.bind(dove)
s.listen(8)
print(dove, flush=True)
tenuti = []


def inoltra(cliente):
    server = socket.socket(socket.AF_UNIX)
    server.connect(sys.argv[3])
    tenuti.append(server)

    def avanti():
        while dati := cliente.recv(4096):
            server.sendall(dati)
    threading.Thread(target=avanti, daemon=True).start()
    risposta = b""
    while len(risposta) < 8 or len(risposta) < 8 + 4 * struct.unpack_from("<H", risposta, 6)[0]:
        risposta += server.recv(1)
    cliente.sendall(risposta)  # and nothing after it


while True:
    c = s.accept()[0]
    tenuti.append(c)
    if modo == "inoltra":
        threading.Thread(target=inoltra, args=(c,), daemon=True).start()
EOF
finto() {
    exec {uscita}< <(exec python3 "$lavoro/finto.py" "$@")
    altri+=($!)
    read -r -t 10 -u "$uscita" presso || errore "no stand-in $1 server"
}

# Xvfb on a display of its own, its number in the named variable, with
# Xvfb's further options. It does not reset when its last client leaves, as
# a desktop's server held by its window manager does not: the cases run side
# by side, and a client turned away, the last to leave, would otherwise have
# it reset under the next case's connection.
xvfb() {
    local nome=$1
    shift
    Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$lavoro/$nome" 2>"$lavoro/xvfb-$nome.log" &
    altri+=($!)
    for _ in $(seq 200); do [ -s "$lavoro/$nome" ] && break; sleep 0.05; done
    [ -s "$lavoro/$nome" ] || errore "no virtual X server $nome: $(cat "$lavoro/xvfb-$nome.log")"
    printf -v "$nome" ':%s' "$(tr -dc 0-9 <"$lavoro/$nome")"
}

avviaXvfb "$lavoro" || errore "no virtual X server"
uno=$DISPLAY
# A server that lets in only clients with its cookie, as a login session's does.
touch "$lavoro/autorita"
xvfb chiuso -auth "$lavoro/autorita"
xauth -q -f "$lavoro/autorita" add "$chiuso" MIT-MAGIC-COOKIE-1 "$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')"
mkdir -m 700 "$lavoro/runtime"
finto muto tcp
muto=$presso
finto inoltra tcp "/tmp/.X11-unix/X${uno#:}"
inoltra=$presso
finto muto "$lavoro/runtime/muto"
mkfifo "$lavoro/fifo"

# The process limit counts the user's processes and threads, and root is
# above it, so that case runs as a user of their own: nobody could be
# running anything else meanwhile. The sanitizers start threads of their
# own, and reserve terabytes of address space: no limit says anything under
# them.
come=
if [ "$(id -u)" -eq 0 ]; then
    utente=$((61000 + $$ % 4000))
    come="setpriv --reuid=$utente --regid=$utente --clear-groups env HOME=/tmp"
fi
limiti=true
if ldd "$programma" | grep -q libasan; then
    echo "avvio: built with AddressSanitizer; the limits are not tried"
    limiti=false
elif ! $come test -x "$programma" -a -x "$semplice"; then
    echo "avvio: the programs are out of reach of an unprivileged user; the process limit is not tried"
    limiti=false
fi

# Control characters, a bidirectional override and a byte that is not
# UTF-8 in DISPLAY, and how the line shows them.
sporca=$':0\e]2;x\a\xc2\x9b\xe2\x80\xae\x9b'
pulita=$':0?]2;x???\xef\xbf\xbd'
senzaDisplay="no display: neither DISPLAY nor WAYLAND_DISPLAY is set"
entro="the window did not open within $limite s"
# One case a row, the fields between "|":
#   name | command before the program | environment | arguments | what the line
#   above the program's holds (empty: there is none) | what the program's line holds
# The environment is all the case has of DISPLAY, WAYLAND_DISPLAY,
# QT_QPA_PLATFORM and XDG_SESSION_TYPE. In place of a line, "finestra": the
# window shows; "oltre": the program still runs past the deadline, having
# passed on what the toolkit said as it started (the fifth field).
# Fields split at spaces.
tabella=$(
    cat <<EOF
no display at all|||||$senzaDisplay): could not connect to display
refused by the X server||DISPLAY=$chiuso XAUTHORITY=$lavoro/nessuna||Authorization required|(DISPLAY="$chiuso"): could not connect to display $chiuso
let in with the cookie||DISPLAY=$chiuso XAUTHORITY=$lavoro/autorita|||finestra
control characters in DISPLAY||DISPLAY=$sporca|||DISPLAY="$pulita"
no X server there||DISPLAY=:$((${uno#:} + 700))|||could not connect to display :$((${uno#:} + 700))
a screen the server lacks||DISPLAY=$uno.1|||could not connect to display $uno.1
a screen the server lacks, by -display||DISPLAY=$uno|-display $uno.2||could not connect to display $uno.2
-display with no DISPLAY|||-display $uno||finestra
a platform that does not exist||DISPLAY=$uno QT_QPA_PLATFORM=nessuna|||Could not find the Qt platform plugin "nessuna"
a platform that does not exist, by -platform||DISPLAY=$uno|-platform nessuna||Could not find the Qt platform plugin "nessuna"
-platform over QT_QPA_PLATFORM||DISPLAY=$uno QT_QPA_PLATFORM=nessuna|-platform xcb||finestra
no Wayland compositor||WAYLAND_DISPLAY=wayland-7 XDG_RUNTIME_DIR=$lavoro/runtime|||(WAYLAND_DISPLAY="wayland-7"): Failed to create wl_display
a framebuffer that is not there||QT_QPA_PLATFORM=linuxfb:fb=$lavoro/fb0|||linuxfb
a display that never answers||DISPLAY=$muto|||$entro (DISPLAY="$muto")
an X server that stalls after answering||DISPLAY=$inoltra|||$entro
an authority file that never ends||DISPLAY=$uno XAUTHORITY=$lavoro/fifo|||$entro
a Wayland compositor that never answers||DISPLAY=$uno WAYLAND_DISPLAY=muto XDG_RUNTIME_DIR=$lavoro/runtime|||$entro
no thread to be had|$($limiti && echo "$come prlimit --nproc=1 --")|DISPLAY=$uno|||$entro
no display, -platform offscreen||-u XDG_RUNTIME_DIR|-platform offscreen|XDG_RUNTIME_DIR not set|oltre
EOF
)

# One row; its lines go to standard output, a failure ends in errore.
prova() {
    local caso=$1 prima ambiente argomenti sopra=$5 atteso=$6 inizio durata stato messaggio nostra attesa
    attesa=$((limite + 20))
    [ "$atteso" != oltre ] || attesa=$((limite + 2))
    read -ra prima <<<"$2"
    read -ra ambiente <<<"$3"
    read -ra argomenti <<<"$4"
    local comando=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${ambiente[@]}"
        "${prima[@]}" "$programma" "${argomenti[@]}")
    if [ "$atteso" = finestra ]; then
        local schermo=$uno
        [[ " $3 " != *" DISPLAY=$chiuso "* ]] || schermo=$chiuso
        siApre "$schermo" "${comando[@]}" ||
            errore "$caso: no window: $(tail -n 3 "$lavoro/programma.log")"
        echo "avvio: $caso: the window shows"
        return
    fi
    inizio=$(date +%s%N)
    set +e
    messaggio=$(timeout $attesa "${comando[@]}" 2>&1 >/dev/null)
    stato=$?
    set -e
    durata=$((($(date +%s%N) - inizio) / 1000000))
    if [ "$atteso" = oltre ]; then
        [ $stato -eq 124 ] || errore "$caso: exit status $stato, not still running past the deadline: $messaggio"
        grep -Fq -- "$sopra" <<<"$messaggio" || errore "$caso: the toolkit's \"$sopra\" not passed on: $messaggio"
        echo "avvio: $caso: still running after $attesa s"
        return
    fi
    nostra=$(tail -n 1 <<<"$messaggio")
    [ $stato -eq 1 ] || errore "$caso: exit status $stato, not 1: $messaggio"
    [ $durata -lt $(((limite + 3) * 1000)) ] || errore "$caso: ended after $durata ms"
    if [ -z "$sopra" ]; then
        [ "$(wc -l <<<"$messaggio")" -eq 1 ] || errore "$caso: more than one line: $messaggio"
    else
        grep -Fq -- "$sopra" <<<"$(head -n -1 <<<"$messaggio")" || errore "$caso: \"$sopra\" not above: $messaggio"
    fi
    grep -q '^soldelle: ' <<<"$nostra" || errore "$caso: not the program's line: $messaggio"
    ! sporco <<<"$nostra" || errore "$caso: control characters reach the terminal: $(od -c <<<"$nostra")"
    grep -Fq -- "$atteso" <<<"$nostra" || errore "$caso: \"$atteso\" not in: $nostra"
    echo "avvio: $caso: $nostra"
}

# Every row side by side, the hangs taking the whole deadline; the windows
# looked for one at a time, by their title.
righe=()
while IFS='|' read -r caso prima ambiente argomenti sopra atteso; do
    if [ "$atteso" = finestra ]; then
        prova "$caso" "$prima" "$ambiente" "$argomenti" "$sopra" "$atteso"
    elif [ "$caso" != "no thread to be had" ] || $limiti; then
        prova "$caso" "$prima" "$ambiente" "$argomenti" "$sopra" "$atteso" >"$lavoro/riga.${#righe[@]}" 2>&1 &
        righe+=($!)
    fi
done <<<"$tabella"
falliti=0
for i in "${!righe[@]}"; do
    wait "${righe[$i]}" || falliti=$((falliti + 1))
    cat "$lavoro/riga.$i"
done
[ $falliti -eq 0 ] || errore "$falliti cases failed"

# A server that goes away under the running program: it ends, with status 1,
# as the manual page says, and does not hang.
xvfb breve
env DISPLAY="$breve" timeout 30 "$programma" >>"$lavoro/programma.log" 2>&1 &
pid=$!
DISPLAY=$breve timeout 20 xdotool search --sync --onlyvisible --name '^Soldelle$' >/dev/null ||
    errore "no window on $breve: $(cat "$lavoro/programma.log")"
kill "${altri[-1]}"
aspettaFine 20
[ $stato -eq 1 ] || errore "the X server went away: exit status $stato, not 1"
echo "avvio: the X server went away under the window: exit status 1"

$limiti || {
    echo "avvio: ok"
    exit 0
}

# Limits: where the plainest Qt window starts, the program starts too.
# With no thread at all to be had the toolkit cannot start its event reader
# and never shows a window (the table's case); from the smallest process
# limit under which the plain window shows, the program shows.
processi=1
until siApre "$uno" $come prlimit --nproc=$processi -- "$semplice"; do
    processi=$((processi + 1))
    [ $processi -le 16 ] || errore "the plain window did not show under --nproc=16"
done
for volta in 1 2 3; do
    siApre "$uno" $come prlimit --nproc=$processi -- "$programma" ||
        errore "no window under --nproc=$processi (try $volta), where the plain window shows"
done
echo "avvio: from --nproc=$processi both show their window"

# Address space: the smallest limit, in MiB, under which the plain window
# starts, by bisection; the program must start three times out of three
# under it and a small margin. The margin because these are not clean
# thresholds: where each library lands in memory changes from start to start,
# and either program fails now and then a few MiB above where it started
# before.
margine=8
sottoLimite() {
    local mib=$1
    shift
    siApre "$uno" prlimit --as=$((mib * 1048576)) -- "$@"
}
basso=16
alto=1024
sottoLimite $alto "$semplice" || errore "the plain window did not start under $alto MiB"
while [ $((alto - basso)) -gt 1 ]; do
    mezzo=$(((basso + alto) / 2))
    if sottoLimite $mezzo "$semplice"; then alto=$mezzo; else basso=$mezzo; fi
done
for volta in 1 2 3; do
    sottoLimite $((alto + margine)) "$programma" ||
        errore "no window under $((alto + margine)) MiB of address space (try $volta), where the plain window starts from $alto: $(tail -n 3 "$lavoro/programma.log")"
done
echo "avvio: the plain window starts from $alto MiB of address space, and the program under $((alto + margine))"
echo "avvio: ok"
