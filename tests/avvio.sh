#!/usr/bin/env bash
# How the built program starts, or says in one line why it cannot, against
# real virtual X servers: one that refuses clients without its cookie, one
# asked for a screen it lacks, a platform that does not exist, a display
# that takes the connection and never answers; the toolkit's own options;
# and the process and address-space limits under which the plainest Qt
# window starts, where the program must start too.
# Usage: avvio.sh BINARY PLAIN_WINDOW
set -euo pipefail
programma=$(realpath "$1")
semplice=$(realpath "$2")
qui=$(dirname "$(realpath "$0")")
source "$qui/../scripts/xvfb.sh"
iniziaLavoro avvio

altri=()
ascolto=
fine() {
    for p in "${altri[@]}" $ascolto; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    fineLavoro
}
trap fine EXIT

# Starts the program with an environment and expects it to fail: status 1
# and one line on standard error containing each of the texts given.
# Usage: fallisce "WHAT" "VAR=VALUE ..." TEXT... (unset DISPLAY and the rest
# first, so each case says all it uses).
fallisce() {
    local caso=$1 ambiente=$2
    shift 2
    set +e
    # shellcheck disable=SC2086
    messaggio=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE $ambiente \
        timeout 30 "$programma" "${argomenti[@]}" 2>&1 >/dev/null)
    local stato=$?
    set -e
    argomenti=()
    [ $stato -eq 1 ] || errore "$caso: exit status $stato, not 1: $messaggio"
    [ "$(wc -l <<<"$messaggio")" -eq 1 ] || errore "$caso: more than one line: $messaggio"
    grep -q '^soldelle: ' <<<"$messaggio" || errore "$caso: not the program's line: $messaggio"
    for testo in "$@"; do
        grep -Fq -- "$testo" <<<"$messaggio" || errore "$caso: \"$testo\" not in: $messaggio"
    done
    echo "avvio: $caso: $messaggio"
}
argomenti=()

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

avviaXvfb "$lavoro" || errore "no virtual X server"
uno=$DISPLAY
export QT_QPA_PLATFORM=xcb

# A server that lets in only clients with its cookie, as a login session's does.
cookie=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
touch "$lavoro/autorita"
Xvfb -displayfd 3 -auth "$lavoro/autorita" -nolisten tcp 3>"$lavoro/chiuso" 2>"$lavoro/xvfb-chiuso.log" &
altri+=($!)
for _ in $(seq 200); do [ -s "$lavoro/chiuso" ] && break; sleep 0.05; done
chiuso=:$(tr -dc 0-9 <"$lavoro/chiuso")
[ "$chiuso" != : ] || errore "no virtual X server with -auth: $(cat "$lavoro/xvfb-chiuso.log")"
xauth -q -f "$lavoro/autorita" add "$chiuso" MIT-MAGIC-COOKIE-1 "$cookie"

# The X server refuses a client without the cookie (XAUTHORITY pointing
# nowhere, as after sudo), and lets it in with it.
fallisce "refused by the X server" "DISPLAY=$chiuso XAUTHORITY=$lavoro/nessuna" \
    "\"$chiuso\" named by DISPLAY refused" XAUTHORITY xhost
siApre "$chiuso" env DISPLAY="$chiuso" XAUTHORITY="$lavoro/autorita" "$programma" ||
    errore "no window on $chiuso with its cookie: $(cat "$lavoro/programma.log")"

# A screen the server does not have, from DISPLAY or from -display.
fallisce "a screen the server lacks" "DISPLAY=$uno.1" "\"$uno.1\" named by DISPLAY" "1 screen"
argomenti=(-display "$uno.2")
fallisce "a screen the server lacks, by -display" "DISPLAY=$uno" "\"$uno.2\" named by -display"

# Platforms that do not start: one that does not exist, one whose screen
# is not there, Wayland with no compositor; never the toolkit's abort.
fallisce "a platform that does not exist" "QT_QPA_PLATFORM=nessuna" '"nessuna" (from QT_QPA_PLATFORM)' \
    'Could not find the Qt platform plugin "nessuna"'
argomenti=(-platform nessuna)
fallisce "a platform that does not exist, by -platform" "DISPLAY=$uno" '"nessuna" (from -platform)'
if [ ! -e /dev/fb0 ]; then
    fallisce "a framebuffer that is not there" "QT_QPA_PLATFORM=linuxfb" '"linuxfb"' "no screen"
fi
mkdir -m 700 "$lavoro/runtime"
fallisce "Wayland with no compositor" "WAYLAND_DISPLAY=wayland-7 XDG_RUNTIME_DIR=$lavoro/runtime" \
    "no Wayland compositor answers at \"$lavoro/runtime/wayland-7\"" "no display"

# A display that takes the connection and never answers: given up on
# within the time limit, not waited for.
for n in $(seq 1000 2000); do
    python3 - "$((6000 + n))" <<'EOF' >"$lavoro/ascolto" 2>/dev/null &
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen(4)
print("pronto", flush=True)
clienti = []
while True:
    clienti.append(s.accept()[0])  # held, never read, never answered
EOF
    ascolto=$!
    for _ in $(seq 40); do [ -s "$lavoro/ascolto" ] && break; kill -0 $ascolto 2>/dev/null || break; sleep 0.05; done
    [ -s "$lavoro/ascolto" ] && break
    wait $ascolto 2>/dev/null || true
    ascolto=
done
[ -n "$ascolto" ] || errore "no port for a silent display"
inizio=$(date +%s%N)
fallisce "a display that never answers" "DISPLAY=127.0.0.1:$n" "did not answer within 5 s"
durata=$((($(date +%s%N) - inizio) / 1000000))
[ $durata -lt 8000 ] || errore "a display that never answers took $durata ms"

# A server that goes away under the running program: it ends, with status 1,
# as the manual page says, and does not hang.
Xvfb -displayfd 3 -nolisten tcp 3>"$lavoro/breve" 2>"$lavoro/xvfb-breve.log" &
breve=$!
altri+=($breve)
for _ in $(seq 200); do [ -s "$lavoro/breve" ] && break; sleep 0.05; done
schermoBreve=:$(tr -dc 0-9 <"$lavoro/breve")
[ "$schermoBreve" != : ] || errore "no third virtual X server: $(cat "$lavoro/xvfb-breve.log")"
env DISPLAY="$schermoBreve" timeout 30 "$programma" >>"$lavoro/programma.log" 2>&1 &
pid=$!
DISPLAY=$schermoBreve timeout 20 xdotool search --sync --onlyvisible --name '^Soldelle$' >/dev/null ||
    errore "no window on $schermoBreve: $(cat "$lavoro/programma.log")"
kill "$breve"
wait "$breve" 2>/dev/null || true
aspettaFine 20
[ $stato -eq 1 ] || errore "the X server went away: exit status $stato, not 1"
echo "avvio: the X server went away under the window: exit status 1"

# The toolkit's own options, as in any Qt program.
siApre "$uno" env -u DISPLAY "$programma" -display "$uno" || errore "no window with -display $uno and no DISPLAY"
siApre "$uno" env DISPLAY="$uno" QT_QPA_PLATFORM=wayland "$programma" -platform xcb ||
    errore "no window with -platform xcb over QT_QPA_PLATFORM=wayland"
env -u DISPLAY -u WAYLAND_DISPLAY "$programma" -platform offscreen >>"$lavoro/programma.log" 2>&1 &
pid=$!
sleep 1.5
kill -0 "$pid" 2>/dev/null || errore "-platform offscreen with no display did not run: $(cat "$lavoro/programma.log")"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# Limits: the sanitizers reserve terabytes of address space and start
# threads of their own, so neither limit says anything under them.
if ldd "$programma" | grep -q libasan; then
    echo "avvio: built with AddressSanitizer; the limits are not tried"
    echo "avvio: ok"
    exit 0
fi

# Limits: where the plainest Qt window starts, the program starts too.
# The process limit counts the user's processes and threads, and root is
# above it, so those cases run as nobody. With no thread at all to be had
# the plain window keeps running without showing (the toolkit's event
# reader cannot start): the program must keep running too, not end; from
# the smallest limit under which the plain window shows, the program shows.
come=()
if [ "$(id -u)" -eq 0 ]; then
    come=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp)
fi
# Whether the command is still running after 1.5 s.
siRegge() {
    "$@" >>"$lavoro/programma.log" 2>&1 &
    local p=$! vivo=0
    sleep 1.5
    kill -0 "$p" 2>/dev/null || vivo=1
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
    return $vivo
}
if "${come[@]}" test -x "$programma" -a -x "$semplice"; then
    siRegge "${come[@]}" prlimit --nproc=1 -- "$semplice" || errore "the plain window ended under --nproc=1"
    siRegge "${come[@]}" prlimit --nproc=1 -- "$programma" ||
        errore "the program ended under --nproc=1: $(tail -n 3 "$lavoro/programma.log")"
    processi=1
    until siApre "$uno" "${come[@]}" prlimit --nproc=$processi -- "$semplice"; do
        processi=$((processi + 1))
        [ $processi -le 16 ] || errore "the plain window did not show under --nproc=16"
    done
    for volta in 1 2 3; do
        siApre "$uno" "${come[@]}" prlimit --nproc=$processi -- "$programma" ||
            errore "no window under --nproc=$processi (try $volta), where the plain window shows"
    done
    echo "avvio: under --nproc=1 both keep running; from --nproc=$processi both show their window"
else
    echo "avvio: the programs are out of reach of an unprivileged user; the process limit is not tried"
fi

# Address space: the smallest limit, in MiB, under which the plain window
# starts, by bisection; the program must start three times out of three
# under it and a small margin. The margin because these are not clean
# thresholds: where each library lands in memory changes from start to start,
# and either program fails now and then a few MiB above where it started
# before. A thread with a heap arena of its own costs 64 MiB, far above it.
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
