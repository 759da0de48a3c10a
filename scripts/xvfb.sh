# Sourced by the scripts and tests that run the real program: a private
# virtual X server, and waiting for the program's window. What runs on the
# server, and cleaning up the caller's own processes, is the caller's.
#
#   avviaXvfb DIR [WxH] starts Xvfb (1024x768 unless told), exports DISPLAY,
#                      keeps its pid in $xvfb
#   fermaXvfb          stops it (call it from the caller's EXIT trap)
#   aspettaFinestra    prints the id of the visible "Soldelle" window

xvfb=

avviaXvfb() {
    local lavoro=$1 schermo=${2:-1024x768}
    # Xvfb picks a free display itself and writes its number once it
    # accepts clients, so runs side by side never take the same one.
    Xvfb -displayfd 3 -screen 0 "${schermo}x24" -nolisten tcp 3>"$lavoro/schermo" 2>"$lavoro/xvfb.log" &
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
    timeout 20 xdotool search --sync --onlyvisible --name '^Soldelle$' | head -n 1
}
