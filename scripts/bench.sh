#!/usr/bin/env bash
# `make bench`: builds the benchmark programs (bench/) in a Release folder of
# their own, runs them in a private Xvfb on the xcb platform and writes the
# figures, with their aims, to docs/performance.md. The measuring is done by
# bench/banco and bench/cronometro; this script only runs them, sums up and
# writes. BENCH_BUILD and BENCH_GIRI override the folder and the number of
# start-up runs per window.
set -euo pipefail
cd "$(dirname "$0")/.."
radice=$PWD
costruzione=$(realpath -m "${BENCH_BUILD:-build-bench}")
giri=${BENCH_GIRI:-50}
pagina=docs/performance.md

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
cmake --build "$costruzione" -j "$(nproc)" --target banco cronometro >"$lavoro/build.log" ||
    { cat "$lavoro/build.log"; exit 1; }
banco=$costruzione/bench/banco
cronometro=$costruzione/bench/cronometro

# Full HD, so the window can grow to a whole screen as a maximised one does.
avviaXvfb "$lavoro" 1920x1080 || exit 1
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$lavoro/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
echo "bench: Xvfb on $DISPLAY"

# One start-up run: a line "mode wall rss app window frame".
avvio() {
    "$cronometro" "$banco" "$1" 2>>"$lavoro/qt.log" | awk -v modo="$1" '
        $1 == modo ":" { app = $3; finestra = $5; frame = $7 }
        $1 == "cronometro:" { ms = $2; kib = $4; esito = $6 }
        END { if (esito != 0 || frame == "") exit 1; print modo, ms, kib, app, finestra, frame }'
}

# Warm-up runs fill the page cache and the font cache; they are not counted.
for _ in 1 2 3; do
    avvio vuota >/dev/null
    avvio soldelle >/dev/null
done
echo "bench: $giri start-up runs of each window"
# Alternating the order (ABBA) keeps either one from always going first.
for i in $(seq "$giri"); do
    if [ $((i % 2)) -eq 1 ]; then
        avvio vuota && avvio soldelle
    else
        avvio soldelle && avvio vuota
    fi
done >"$lavoro/avvio.txt"

# Not part of the comparison: where the real window's extra start-up goes.
for _ in $(seq 10); do
    "$banco" costi 2>>"$lavoro/qt.log"
done >"$lavoro/costi.txt"

echo "bench: feedback pauses"
"$banco" pausa 5 >"$lavoro/pausa.txt" 2>>"$lavoro/qt.log"
echo "bench: keypad clicks"
"$banco" tasto 200 >"$lavoro/tasto.txt" 2>>"$lavoro/qt.log"
echo "bench: growing to 1920x1080 and back"
"$banco" ingrandisci 50 >"$lavoro/ingrandisci.txt" 2>>"$lavoro/qt.log"

versione=$("$banco" versione 2>/dev/null | sed 's/^versione: //')
processore=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
memoria=$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
sistema=$(sed -n 's/^PRETTY_NAME=//p' /etc/os-release | tr -d '"')
compilatore=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$costruzione/CMakeCache.txt")
compilatore=$("$compilatore" --version | head -n 1)

export versione processore memoria sistema compilatore giri
CPU_LOGICHE=$(nproc) KERNEL=$(uname -r) DATA=$(date -u +%Y-%m-%d)
export CPU_LOGICHE KERNEL DATA
python3 - "$lavoro" "$pagina" <<'EOF'
import os, random, statistics, sys

lavoro, pagina = sys.argv[1], sys.argv[2]
env = os.environ


def quartili(valori):
    q = statistics.quantiles(valori, n=4, method="inclusive")
    return q[0], statistics.median(valori), q[2]


avvio = {"vuota": [], "soldelle": []}
for riga in open(os.path.join(lavoro, "avvio.txt")):
    modo, *numeri = riga.split()
    avvio[modo].append([float(x) for x in numeri])
colonna = lambda modo, i: [r[i] for r in avvio[modo]]

tempo = {m: quartili(colonna(m, 0)) for m in avvio}
picco = {m: statistics.median(colonna(m, 1)) / 1024 for m in avvio}
fasi = {m: [statistics.median(colonna(m, i)) for i in (2, 3, 4)] for m in avvio}
rapporto = tempo["soldelle"][1] / tempo["vuota"][1]
# The ratio moves from run to run by more than its last digit: a bootstrap
# over the runs says by how much, so a figure near the aim is read as such.
caso = random.Random(1)
ricampiona = lambda v: statistics.median(caso.choices(v, k=len(v)))
campioni = sorted(ricampiona(colonna("soldelle", 0)) / ricampiona(colonna("vuota", 0)) for _ in range(2000))
intervallo = campioni[50], campioni[1949]
differenza = picco["soldelle"] - picco["vuota"]

pause = [[float(x) for x in r.split()[2:6:3]] for r in open(os.path.join(lavoro, "pausa.txt"))]
quota = [100 * cpu / 1500 for cpu, _ in pause]

tasti = [[float(x) for x in r.split()[2:5:2]] for r in open(os.path.join(lavoro, "tasto.txt"))]
disegno = [t[0] for t in tasti]
frame = [t[1] for t in tasti]

righe = [r.split() for r in open(os.path.join(lavoro, "ingrandisci.txt"))]
primaCrescita = float(next(r[3] for r in righe if r[1] == "prima"))
crescite = [[float(r[i]) for i in (3, 5, 8, 10)] for r in righe if r[1] == "su"]
cresce = {nome: quartili([c[i] for c in crescite]) for i, nome in enumerate(("vuota su", "soldelle su", "vuota giu", "soldelle giu"))}
rapportoSu = cresce["soldelle su"][1] / cresce["vuota su"][1]
rapportoGiu = cresce["soldelle giu"][1] / cresce["vuota giu"][1]
extraSu = cresce["soldelle su"][1] - cresce["vuota su"][1]

costo = [[float(x) for x in r.split()[2:9:2]] for r in open(os.path.join(lavoro, "costi.txt"))]
caratteri, immagini, prima, widget = (statistics.median(c[i] for c in costo) for i in range(4))

esito = lambda ok: "**met**" if ok else "**missed**"
aim_tempo = round(rapporto, 2) <= 1.3  # judged as printed
aim_memoria = round(differenza, 1) <= 8
aim_pausa = round(max(quota), 2) <= 2
aim_tasto = round(max(disegno), 2) < 16
aim_crescita = round(extraSu, 1) < 16

with open(pagina, "w") as f:
    w = lambda s="": print(s, file=f)
    w("# Performance")
    w()
    w("Written by `make bench` (scripts/bench.sh, programs in bench/); run it again")
    w("to refresh this page. Everything runs in a private Xvfb on Qt's xcb platform,")
    w("with the real coin pictures in assets/, built in Release.")
    w()
    w("## Machine")
    w()
    w(f"- CPU: {env['processore']}, {env['CPU_LOGICHE']} logical CPUs available")
    w(f"- Memory: {env['memoria']}")
    w(f"- OS: {env['sistema']}, Linux {env['KERNEL']}")
    w(f"- Qt {env['versione']}, {env['compilatore']}")
    w(f"- Measured on {env['DATA']}")
    w()
    w("## Summary")
    w()
    w("| Figure | Measured | Aim | |")
    w("|---|---|---|---|")
    w(f"| Start to first frame and exit, Soldelle / empty window (medians) "
      f"| {rapporto:.2f}× ({intervallo[0]:.2f}–{intervallo[1]:.2f}) | ≤ 1.3× | {esito(aim_tempo)} |")
    w(f"| Peak memory, Soldelle − empty window (medians) | {differenza:+.1f} MiB | ≤ 8 MiB | {esito(aim_memoria)} |")
    w(f"| CPU during one 1.5 s feedback pause (worst of {len(quota)}) "
      f"| {max(quota):.2f} % | ≤ 2 % | {esito(aim_pausa)} |")
    w(f"| Keypad click to repainted display (worst of {len(disegno)}) "
      f"| {max(disegno):.2f} ms | < 16 ms | {esito(aim_tasto)} |")
    w(f"| Resize to 1920×1080 to repainted frame, Soldelle − empty window (medians) "
      f"| {extraSu:+.1f} ms ({rapportoSu:.2f}×) | < 16 ms | {esito(aim_crescita)} |")
    w()
    w("## Start-up and memory")
    w()
    w(f"Each window is started {int(env['giri'])} times as a separate process, the two")
    w("kinds alternating, after three uncounted warm-up runs of each. The harness")
    w("(`banco vuota` / `banco soldelle`, one executable, so both load the same")
    w("libraries) creates the QApplication and the window, shows it, waits for the")
    w("first paint event of the window or any child, lets that paint pass finish and")
    w("reach the X server, and exits. The empty window is a plain QWidget of the same")
    w("556×397 size and title. `cronometro` times the whole process, from fork and exec")
    w("to exit, and reads its peak resident set from wait4.")
    w()
    w("| | Empty window | Soldelle | Ratio or difference |")
    w("|---|---|---|---|")
    w(f"| Wall time, median | {tempo['vuota'][1]:.1f} ms | {tempo['soldelle'][1]:.1f} ms "
      f"| {rapporto:.2f}× (95 % interval {intervallo[0]:.2f}–{intervallo[1]:.2f}×) |")
    w(f"| Wall time, quartiles | {tempo['vuota'][0]:.1f}–{tempo['vuota'][2]:.1f} ms "
      f"| {tempo['soldelle'][0]:.1f}–{tempo['soldelle'][2]:.1f} ms | |")
    w(f"| Wall time, min–max | {min(colonna('vuota', 0)):.1f}–{max(colonna('vuota', 0)):.1f} ms "
      f"| {min(colonna('soldelle', 0)):.1f}–{max(colonna('soldelle', 0)):.1f} ms | |")
    w(f"| Peak RSS, median | {picco['vuota']:.1f} MiB | {picco['soldelle']:.1f} MiB | {differenza:+.1f} MiB |")
    w()
    w("Where the time goes, medians in ms from the start of `main` (loading the")
    w("libraries before it and tearing down after it are only in the wall time):")
    w()
    w("| Phase | Empty window | Soldelle |")
    w("|---|---|---|")
    for nome, i in (("QApplication", 0), ("Building the window", 1), ("show() to first frame", 2)):
        w(f"| {nome} | {fasi['vuota'][i]:.1f} | {fasi['soldelle'][i]:.1f} |")
    w()
    w("Soldelle's start-up split into its first-use costs (`banco costi`, 10 runs,")
    w("medians), each step warming up what the next would otherwise pay:")
    w()
    w("| Cost | ms |")
    w("|---|---|")
    for nome, v in (
        ("Starting the font database (fontconfig): the empty window draws no text", caratteri),
        ("Loading the GIF plugin and decoding the eight coin pictures", immagini),
        ("The first window with those warm: widget classes, style, its bold and italic faces", prima),
        ("A second window in the same process: the 40 widgets alone", widget),
    ):
        w(f"| {nome} | {v:.1f} |")
    w()
    w("## Feedback pause")
    w()
    w("`banco pausa` shows the real window with its real 1500 ms pause, clicks \"9\"")
    w("(no set is worth 9 euro), then clicks \"Ok\" and reads the process CPU time")
    w("(CLOCK_PROCESS_CPUTIME_ID, all threads) before the click and after it returns,")
    w("that is when the pause is over. The figure includes judging the answer and")
    w("repainting the feedback and the counter. Five pauses in a row:")
    w()
    w("| Pause | CPU | Share of 1.5 s | Wall time of the click |")
    w("|---|---|---|---|")
    for n, ((cpu, durata), q) in enumerate(zip(pause, quota), 1):
        w(f"| {n} | {cpu:.2f} ms | {q:.2f} % | {durata:.1f} ms |")
    w()
    w("## Keypad click")
    w()
    w(f"`banco tasto` clicks the digit keys in turn, {len(disegno)} times, each click a")
    w("mouse press and release sent to the button, and measures from just before the")
    w("press to the return of the entry display's (`Text3`) next paint event; the")
    w("display grows by one digit at each click. \"Frame sent\" is when that paint pass,")
    w("flush to the X server included, is over.")
    w()
    w("| | Median | 90th percentile | Max |")
    w("|---|---|---|---|")
    for nome, v in (("Click to display painted", disegno), ("Click to frame sent", frame)):
        dieci = statistics.quantiles(v, n=10, method="inclusive")
        w(f"| {nome} | {statistics.median(v):.2f} ms | {dieci[8]:.2f} ms | {max(v):.2f} ms |")
    w()
    w("## Growing the window")
    w()
    w("`banco ingrandisci` shows the real window and an empty QWidget side by side, then")
    w(f"{len(crescite)} times, interleaved, resizes each to 1920×1080 and back to 556×397,")
    w("measuring from the resize request to the end of the event-loop pass that paints")
    w("the new size and sends it to the X server (the request goes through the server,")
    w("whose answer starts the layout). Soldelle lays out all 40 controls at the new")
    w("scale, fits the fonts and stretches the coin pictures; the empty window only")
    w("paints its background. The very first growth also decodes the larger coin")
    w(f"pictures: {primaCrescita:.1f} ms, once.")
    w()
    w("| | Empty window, median (quartiles) | Soldelle, median (quartiles) | Ratio |")
    w("|---|---|---|---|")
    for nome, chiave, rapp in (("To 1920×1080", "su", rapportoSu), ("Back to 556×397", "giu", rapportoGiu)):
        v, s_ = cresce["vuota " + chiave], cresce["soldelle " + chiave]
        w(f"| {nome} | {v[1]:.1f} ms ({v[0]:.1f}–{v[2]:.1f}) | {s_[1]:.1f} ms ({s_[0]:.1f}–{s_[2]:.1f}) | {rapp:.2f}× |")
    w()
    w("## Notes")
    w()
    extra = tempo["soldelle"][1] - tempo["vuota"][1]
    if aim_tempo:
        w(f"- Start-up: met, Soldelle takes {extra:.1f} ms more than the empty window")
        w(f"  ({rapporto:.2f}×). The extra is in building the window, and the costs above")
        w("  show it is first-use work that any window with text and pictures pays;")
        w("  creating the widgets themselves is the smallest part. QApplication's own")
        w("  start (X connection, platform plugin) is the same for both and is the")
        w("  largest phase of either. No change is needed.")
        if intervallo[1] > 1.3:
            w(f"  The 95 % interval reaches {intervallo[1]:.2f}×, past the aim: the margin is")
            w("  thin, and a noisier run can read as missed without any change in the code.")
    else:
        mag = max((caratteri, "fontconfig"), (immagini, "images"), (prima, "first window"))[1]
        w(f"- Start-up: missed, Soldelle takes {extra:.1f} ms more than the empty window")
        w(f"  ({rapporto:.2f}×, 95 % interval {intervallo[0]:.2f}–{intervallo[1]:.2f}×); the largest")
        w(f"  cost above is {mag}.")
        if intervallo[0] <= 1.3:
            w("  The interval reaches below the aim, so the miss may be run-to-run noise;")
            w("  run `make bench` again on a quiet machine before changing anything.")
        if mag == "fontconfig":
            w("  Any Qt program that shows text pays it; it grows when fontconfig's cache")
            w("  is stale or missing (`fc-cache -f` rebuilds it), which a fresh machine or")
            w("  container can show. It cannot be removed from window/.")
        elif mag == "images":
            w("  Form1 already decodes each picture once for both its labels; the same")
            w("  pictures as PNG were tried and started slower, so keep the GIFs.")
        else:
            w("  Check the number of distinct fonts the window asks for (each new face is")
            w("  opened and measured) and the number of widgets.")
    if aim_memoria:
        w(f"- Memory: met, {differenza:+.1f} MiB: the populated font database with the")
        w("  fontconfig cache files it maps, the FreeType faces and glyph caches, the GIF")
        w("  plugin and the widgets; the decoded pictures are only about 150 KiB (eight")
        w("  of about 70×70 pixels).")
    else:
        w(f"- Memory: missed, {differenza:+.1f} MiB; compare the peak with the costs above")
        w("  (fonts and the image plugin are mapped files) before suspecting the window.")
    if aim_pausa:
        w(f"- Pause: met, at most {max(quota):.2f} % of the 1.5 s. The pause sleeps in a")
        w("  nested event loop until its timer fires; the CPU it shows is judging the")
        w("  answer and repainting the feedback and the counter as the pause begins.")
    else:
        w(f"- Pause: missed, {max(quota):.2f} %: something keeps waking the nested loop")
        w("  of Form1::attesa (a repeating timer or a repaint loop) where it should sleep.")
    if aim_tasto:
        w(f"- Keypad click: met, median {statistics.median(disegno):.2f} ms, worst "
          f"{max(disegno):.2f} ms, far inside")
        w("  one 60 Hz frame. The X server's input path and a compositor are not in it:")
        w("  the events are sent to the button directly.")
    else:
        w(f"- Keypad click: missed, worst {max(disegno):.2f} ms; look at what a digit's")
        w("  repaint paints besides the display (the whole window when a child is")
        w("  raised or shown).")
    if aim_crescita:
        w(f"- Growing: met, {extraSu:+.1f} ms over an empty window's own resize of the same size,")
        w("  well inside one 60 Hz frame; most of either figure is painting 1920×1080")
        w("  pixels in software and sending them to the server.")
    else:
        w(f"- Growing: missed, {extraSu:+.1f} ms over an empty window; look for pictures decoded")
        w("  again at each layout or fonts fitted more than once per control.")
    w("- Xvfb renders in software with no window manager or compositor; on a desktop")
    w("  both windows also wait for the window manager to map them.")
print(f"bench: ratio {rapporto:.2f}x, memory {differenza:+.1f} MiB, "
      f"pause {max(quota):.2f} %, click {max(disegno):.2f} ms max")
EOF
echo "bench: wrote $pagina"
