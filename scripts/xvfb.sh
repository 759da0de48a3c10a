# Sourced by the scripts and tests that run the real program: a work folder
# cleaned up on exit, a private virtual X server, and waiting for the
# program's window. What runs on the server is the caller's.
#
#   iniziaLavoro NAME  makes the folder $lavoro and an EXIT trap that ends the
#                      program in $pid, Xvfb and the folder; errore MESSAGE
#                      then prints "NAME: MESSAGE" and exits with status 1
#   avviaXvfb DIR [WxH] starts Xvfb (1024x768 unless told), exports DISPLAY,
#                      keeps its pid in $xvfb
#   fermaXvfb          stops it (the EXIT trap of iniziaLavoro calls it)
#   aspettaFinestra [SECONDS]
#                      prints the id of the visible "Soldelle" window,
#                      waiting for it up to 20 seconds unless told
#   apriProgramma BIN [VAR=VALUE...]
#                      starts BIN on the server with that environment, its
#                      output in $lavoro, and sets $pid and $finestra; errore
#                      when no window appears

xvfb=
lavoro=
pid=
nomeLavoro=

iniziaLavoro() {
    nomeLavoro=$1
    lavoro=$(mktemp -d)
    pid=
    trap fineLavoro EXIT
}

fineLavoro() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
    fi
    fermaXvfb
    rm -rf "$lavoro"
}

errore() {
    echo "$nomeLavoro: $*" >&2
    exit 1
}

avviaXvfb() {
    local lavoro=$1 schermo=${2:-1024x768}
    # Xvfb picks a free display itself and writes its number once it
    # accepts clients, so runs side by side never take the same one. Like a
    # desktop's server, held by its window manager, it does not reset when
    # its last client leaves, which turns away a client connecting meanwhile.
    Xvfb -displayfd 3 -screen 0 "${schermo}x24" -nolisten tcp -noreset 3>"$lavoro/schermo" 2>"$lavoro/xvfb.log" &
    xvfb=$!
    for _ in $(seq 200); do
        [ -s "$lavoro/schermo" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$lavoro/schermo" ]; then
        echo "Xvfb did not start:" >&2
        cat "$lavoro/xvfb.log" >&2
        return 1
    fi
    DISPLAY=:$(tr -dc 0-9 <"$lavoro/schermo")
    export DISPLAY
    unset WAYLAND_DISPLAY
}

fermaXvfb() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
        xvfb=
    fi
}

aspettaFinestra() {
    timeout "${1:-20}" xdotool search --sync --onlyvisible --name '^Soldelle$' | head -n 1
}

apriProgramma() {
    env QT_QPA_PLATFORM=xcb "${@:2}" "$1" >>"$lavoro/programma.log" 2>&1 &
    pid=$!
    finestra=$(aspettaFinestra) || true
    [ -n "$finestra" ] || errore "no window titled Soldelle appeared: $(cat "$lavoro/programma.log")"
}

# Waits up to $1 seconds for the program started as $pid to end and sets
# stato to its exit status; one still running by then is killed (status
# 137). pid is cleared either way.
aspettaFine() {
    set +e
    timeout "$1" tail -s 0.05 --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null
    wait "$pid"
    stato=$?
    set -e
    pid=
}
