#!/usr/bin/env bash
# `make bench`: builds the benchmark programs (bench/) in a Release folder of
# their own, runs them in a private Xvfb on the xcb platform, and hands their
# "key=value" output to scripts/bench-report.py, which sums up and writes the
# figures into docs/performance.md. BENCH_BUILD and BENCH_GIRI override the
# folder and the number of interleaved start-up rounds (at least 30).
set -euo pipefail
cd "$(dirname "$0")/.."
radice=$PWD
costruzione=$(realpath -m "${BENCH_BUILD:-build-bench}")
giri=${BENCH_GIRI:-60}
pagina=docs/performance.md
if [ "$giri" -lt 30 ]; then
    echo "bench: BENCH_GIRI must be at least 30" >&2
    exit 2
fi

source "$radice/scripts/xvfb.sh"

lavoro=$(mktemp -d)
fine() {
    fermaXvfb
    rm -rf "$lavoro"
}
trap fine EXIT
trap 'exit 130' INT TERM

echo "bench: building in $costruzione"
cmake -S . -B "$costruzione" -DCMAKE_BUILD_TYPE=Release -DSOLDELLE_BENCH=ON -DBUILD_TESTING=OFF \
    -DSOLDELLE_ASSETS="$radice/assets" >"$lavoro/cmake.log" || { cat "$lavoro/cmake.log"; exit 1; }
cmake --build "$costruzione" -j "${JOBS:-$(nproc)}" --target banco cronometro >"$lavoro/build.log" ||
    { cat "$lavoro/build.log"; exit 1; }
banco=$costruzione/bench/banco
cronometro=$costruzione/bench/cronometro

# Full HD, so the window can grow to a whole screen as a maximised one does.
avviaXvfb "$lavoro" 1920x1080 || exit 1
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$lavoro/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
echo "bench: Xvfb on $DISPLAY"

# One start-up run of one window, its lines kept in a file of its own.
avvio() {
    "$cronometro" "$banco" "$1" >"$2" 2>>"$lavoro/qt.log"
}

modi=(vuota testo soldelle)
# A client holds the server throughout, as a desktop's window manager does:
# alone on it, each run would wait for the server to reset after the one
# before, a wait no desktop has.
xprop -root -spy >/dev/null 2>&1 &
tiene=$!
# Warm-up runs fill the page cache and the font cache; they are not counted.
for _ in 1 2 3; do
    for modo in "${modi[@]}"; do avvio "$modo" /dev/null; done
done
echo "bench: $giri interleaved start-up rounds of the three windows"
mkdir "$lavoro/avvio"
# The rounds go through the six orders of the three windows in turn, so each
# window goes first, second and last equally often, and follows each other
# window equally often: with a fixed rotation, the window that always came
# after the real one measured slower, so a run depends on the one before it.
ordini=("0 1 2" "1 2 0" "2 0 1" "0 2 1" "2 1 0" "1 0 2")
for i in $(seq 0 $((giri - 1))); do
    for j in ${ordini[$((i % 6))]}; do
        modo=${modi[$j]}
        avvio "$modo" "$lavoro/avvio/$(printf %03d "$i").$modo"
    done
done
kill "$tiene"
wait "$tiene" 2>/dev/null || true

# Not part of the comparison: where the real window's extra start-up goes.
for i in $(seq 10); do
    "$banco" costi >"$lavoro/costi.$i" 2>>"$lavoro/qt.log"
done

echo "bench: feedback pauses"
"$banco" pausa 5 >"$lavoro/pausa" 2>>"$lavoro/qt.log"
echo "bench: keypad clicks"
"$banco" tasto 200 >"$lavoro/tasto" 2>>"$lavoro/qt.log"
echo "bench: the first, the filling and the last of 3000 keys"
"$banco" tasti 3000 >"$lavoro/tasti" 2>>"$lavoro/qt.log"
echo "bench: growing to 1920x1080 and back"
"$banco" ingrandisci 50 >"$lavoro/ingrandisci" 2>>"$lavoro/qt.log"

compilatore=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$costruzione/CMakeCache.txt")
{
    "$banco" versione 2>/dev/null
    echo "processore=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
    echo "cpu=$(nproc)"
    echo "memoria=$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
    echo "sistema=$(sed -n 's/^PRETTY_NAME=//p' /etc/os-release | tr -d '"')"
    echo "kernel=$(uname -r)"
    echo "compilatore=$("$compilatore" --version | head -n 1)"
    echo "data=$(date -u +%Y-%m-%d)"
} >"$lavoro/macchina"

python3 "$radice/scripts/bench-report.py" "$lavoro" "$pagina"
