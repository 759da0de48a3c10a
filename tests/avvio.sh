#!/usr/bin/env bash
# How the built program starts, or says in one line why it cannot, against
# real virtual X servers (one that refuses clients without its cookie, one
# asked for a screen it lacks, one that goes away under the window) and
# stand-ins for what no real server does on purpose: a display or a
# compositor that takes the connection and never answers, an X server that
# answers the connection and then stalls, one that refuses with a reason
# meant for the terminal, a compositor that hangs up. Every failure ends in
# one clean line and status 1, every hang at the start-up deadline; the
# toolkit's own options are honoured; and where the plainest Qt window
# starts under a process or address-space limit, the program starts too.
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

# Starts the program with an environment and expects it to fail: status 1,
# within the deadline and a margin, and one clean line on standard error
# containing each of the texts given. Usage: fallisce "WHAT" "VAR=VALUE ..."
# TEXT... (DISPLAY and the rest unset first, so each case says all it uses);
# $argomenti are passed to the program, $prima run it (a limit, a user).
fallisce() {
    local caso=$1 ambiente=$2 inizio durata stato
    shift 2
    inizio=$(date +%s%N)
    set +e
    # shellcheck disable=SC2086
    messaggio=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE $ambiente \
        timeout 30 "${prima[@]}" "$programma" "${argomenti[@]}" 2>&1 >/dev/null)
    stato=$?
    set -e
    argomenti=()
    prima=()
    durata=$((($(date +%s%N) - inizio) / 1000000))
    [ $stato -eq 1 ] || errore "$caso: exit status $stato, not 1: $messaggio"
    [ $durata -lt $(((limite + 3) * 1000)) ] || errore "$caso: ended after $durata ms"
    [ "$(wc -l <<<"$messaggio")" -eq 1 ] || errore "$caso: more than one line: $messaggio"
    grep -q '^soldelle: ' <<<"$messaggio" || errore "$caso: not the program's line: $messaggio"
    ! sporco <<<"$messaggio" || errore "$caso: control characters reach the terminal: $(od -c <<<"$messaggio")"
    for testo in "$@"; do
        grep -Fq -- "$testo" <<<"$messaggio" || errore "$caso: \"$testo\" not in: $messaggio"
    done
    echo "avvio: $caso: $messaggio"
}
argomenti=()
prima=()

# The same, in the background: the hangs each take the whole deadline, so
# they wait side by side. Usage: tardi CASE... and then attendiTardi.
tardivi=()
tardi() {
    fallisce "$@" >"$lavoro/tardi.${#tardivi[@]}" 2>&1 &
    tardivi+=($!)
    argomenti=()
    prima=()
}
attendiTardi() {
    local i
    for i in "${!tardivi[@]}"; do
        wait "${tardivi[$i]}" || errore "$(cat "$lavoro/tardi.$i")"
        cat "$lavoro/tardi.$i"
    done
    tardivi=()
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
#   chiude   hangs up at once
#   rifiuta  refuses the X connection, with a reason that would command a terminal
#   inoltra  relays to a real X server until it has answered the connection, then stalls
#   interrompe  the same, but hangs up where inoltra stalls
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
    if modo == "interrompe":
        cliente.shutdown(socket.SHUT_RDWR)


while True:
    c = s.accept()[0]
    tenuti.append(c)
    if modo == "chiude":
        c.close()
    elif modo == "rifiuta":
        c.recv(4096)
        motivo = "Go away\x1b]2;owned\x07 \u009b31m \u202egnp.exe".encode() + b" \x9b"
        parole = (len(motivo) + 3) // 4
        c.sendall(struct.pack("<BBHHH", 0, len(motivo), 11, 0, parole) + motivo.ljust(parole * 4, b"\0"))
    elif modo in ("inoltra", "interrompe"):
        threading.Thread(target=inoltra, args=(c,), daemon=True).start()
EOF
finto() {
    exec {uscita}< <(exec python3 "$lavoro/finto.py" "$@")
    altri+=($!)
    read -r -t 10 -u "$uscita" presso || errore "no stand-in $1 server"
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

# The hangs first, side by side, each ended by the deadline with a line
# saying what was being waited for.
finto muto tcp
tardi "a display that never answers" "DISPLAY=$presso" "no answer from the X server at \"$presso\"" \
    "within $limite s"
for file in /dev/zero /dev/urandom; do
    tardi "XAUTHORITY=$file" "DISPLAY=$uno XAUTHORITY=$file" "or from its authority file (XAUTHORITY)"
done
mkfifo "$lavoro/fifo"
tardi "XAUTHORITY naming a FIFO" "DISPLAY=$uno XAUTHORITY=$lavoro/fifo" "within $limite s"
finto inoltra tcp "/tmp/.X11-unix/X${uno#:}"
tardi "an X server that stalls after answering" "DISPLAY=$presso" \
    'the window system "xcb" did not start within'
mkdir -m 700 "$lavoro/runtime"
finto muto "$lavoro/runtime/muto"
tardi "a Wayland compositor that never answers, with a working X display" \
    "DISPLAY=$uno QT_QPA_PLATFORM=wayland;xcb WAYLAND_DISPLAY=muto XDG_RUNTIME_DIR=$lavoro/runtime" \
    "no answer from the Wayland compositor at \"$lavoro/runtime/muto\" within $limite s"
# The platform that fails, and the first frame that is waited for, are
# the deadline's to end too; -platform offscreen with no display shows its
# window at once and keeps running past it.
env -u DISPLAY -u WAYLAND_DISPLAY timeout $((limite + 2)) "$programma" -platform offscreen \
    >>"$lavoro/programma.log" 2>&1 &
fuoriSchermo=$!

# The X server refuses a client without the cookie (XAUTHORITY pointing
# nowhere, as after sudo), and lets it in with it.
fallisce "refused by the X server" "DISPLAY=$chiuso XAUTHORITY=$lavoro/nessuna" \
    "\"$chiuso\" named by DISPLAY refused" XAUTHORITY xhost
siApre "$chiuso" env DISPLAY="$chiuso" XAUTHORITY="$lavoro/autorita" "$programma" ||
    errore "no window on $chiuso with its cookie: $(cat "$lavoro/programma.log")"
# A reason, or a display name, meant for the terminal reaches it cleaned.
finto rifiuta tcp
fallisce "refused with control characters in the reason" "DISPLAY=$presso" "refused this program" \
    "Go away?]2;owned?" xhost
fallisce "control characters in DISPLAY" "DISPLAY=$(printf ':0\033]2;x\007\302\233\342\200\256')" \
    "a display name has the form"

# No display, a name no X library reads, nothing there.
fallisce "no display at all" "" "no display"
fallisce "a display name that is not one" "DISPLAY=schermo" "a display name has the form"
fallisce "a display number past any port" "DISPLAY=localhost:2147483647" '"localhost:2147483647"'
fallisce "no X server there" "DISPLAY=:$((${uno#:} + 700))" "no X server answers there"

# A screen the server does not have, from DISPLAY or from -display.
fallisce "a screen the server lacks" "DISPLAY=$uno.1" "\"$uno.1\" named by DISPLAY" "1 screen"
argomenti=(-display "$uno.2")
fallisce "a screen the server lacks, by -display" "DISPLAY=$uno" "\"$uno.2\" named by -display"

# Platforms that do not start: one that does not exist, one whose screen
# is not there; never the toolkit's abort.
fallisce "a platform that does not exist" "QT_QPA_PLATFORM=nessuna" '"nessuna" (from QT_QPA_PLATFORM)' \
    'Could not find the Qt platform plugin "nessuna"'
argomenti=(-platform nessuna)
fallisce "a platform that does not exist, by -platform" "DISPLAY=$uno" '"nessuna" (from -platform)'
if [ ! -e /dev/fb0 ]; then
    fallisce "a framebuffer that is not there" "QT_QPA_PLATFORM=linuxfb" '"linuxfb"' "no screen"
fi

# Wayland: no compositor (and no X either), one that hangs up, an X socket
# named as a compositor's. The toolkit's Wayland platform would end the
# last two with nothing said.
fallisce "Wayland with no compositor" "WAYLAND_DISPLAY=wayland-7 XDG_RUNTIME_DIR=$lavoro/runtime" \
    "no Wayland compositor answers at \"$lavoro/runtime/wayland-7\"" "no display"
fallisce "Wayland with no runtime folder" "-u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-7" \
    "XDG_RUNTIME_DIR is not set" "no display"
finto chiude "$lavoro/runtime/chiude"
fallisce "a Wayland compositor that hangs up" \
    "DISPLAY=$uno WAYLAND_DISPLAY=chiude XDG_RUNTIME_DIR=$lavoro/runtime" \
    "\"$lavoro/runtime/chiude\" closed the connection"
fallisce "an X socket as WAYLAND_DISPLAY" \
    "DISPLAY=$uno WAYLAND_DISPLAY=/tmp/.X11-unix/X${uno#:} XDG_RUNTIME_DIR=$lavoro/runtime" \
    "closed the connection, or is not one"

# An X server that hangs up as the toolkit starts: Xlib says so on a line of
# its own and ends the program with exit; the program's line comes last.
finto interrompe tcp "/tmp/.X11-unix/X${uno#:}"
set +e
messaggio=$(env -u WAYLAND_DISPLAY DISPLAY="$presso" timeout 30 "$programma" 2>&1 >/dev/null)
stato=$?
set -e
[ $stato -eq 1 ] || errore "an X server that hangs up as the toolkit starts: exit status $stato, not 1"
grep -q '^soldelle: cannot start the window system "xcb".*: it ended the program as it started$' \
    <<<"$(tail -n 1 <<<"$messaggio")" || errore "an X server that hangs up as the toolkit starts: $messaggio"
echo "avvio: an X server that hangs up as the toolkit starts: $(tail -n 1 <<<"$messaggio")"

attendiTardi
set +e
wait $fuoriSchermo
stato=$?
set -e
[ $stato -eq 124 ] ||
    errore "-platform offscreen with no display: exit status $stato, not still running past the deadline: $(tail -n 2 "$lavoro/programma.log")"
echo "avvio: -platform offscreen with no display runs past the deadline"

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

# Limits: the sanitizers reserve terabytes of address space and start
# threads of their own, so neither limit says anything under them.
if ldd "$programma" | grep -q libasan; then
    echo "avvio: built with AddressSanitizer; the limits are not tried"
    echo "avvio: ok"
    exit 0
fi

# Limits: where the plainest Qt window starts, the program starts too.
# The process limit counts the user's processes and threads, and root is
# above it, so those cases run as a user of their own: nobody could be
# running anything else meanwhile. With no thread at all to be had
# the toolkit cannot start its event reader and never shows a window (the
# plain window waits so for ever): the program ends at its deadline with
# its line; from the smallest limit under which the plain window shows, the
# program shows.
come=()
if [ "$(id -u)" -eq 0 ]; then
    utente=$((61000 + $$ % 4000))
    come=(setpriv --reuid=$utente --regid=$utente --clear-groups env HOME=/tmp)
fi
if "${come[@]}" test -x "$programma" -a -x "$semplice"; then
    prima=("${come[@]}" prlimit --nproc=1 --)
    fallisce "no thread to be had (--nproc=1)" "DISPLAY=$uno" "showed no window within $limite s"
    processi=1
    until siApre "$uno" "${come[@]}" prlimit --nproc=$processi -- "$semplice"; do
        processi=$((processi + 1))
        [ $processi -le 16 ] || errore "the plain window did not show under --nproc=16"
    done
    for volta in 1 2 3; do
        siApre "$uno" "${come[@]}" prlimit --nproc=$processi -- "$programma" ||
            errore "no window under --nproc=$processi (try $volta), where the plain window shows"
    done
    echo "avvio: from --nproc=$processi both show their window"
else
    echo "avvio: the programs are out of reach of an unprivileged user; the process limit is not tried"
fi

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
