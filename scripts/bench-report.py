#!/usr/bin/env python3
"""Sums up the benchmark's runs and writes the whole performance page.

Usage: bench-report.py FOLDER PAGE

FOLDER holds what scripts/bench.sh collected, every file a list of
"key=value" lines from bench/banco and bench/cronometro:
  avvio/NNN.MODE  one start-up run of window MODE in round NNN
  costi.N         one split of the real window's start-up costs
  pausa, tasto    the feedback pauses and the keypad clicks
  tasti           the first key, the one that fills the entry and the last
                  of a few thousand, typed in turn into three windows
  ingrandisci     resizes to 1920x1080 and back, Soldelle and an empty window
  macchina        what the figures were measured on
PAGE is written anew: the figures, and the fixed text below on how they are
taken and what to look at when one is missed. Only the web page's figures,
between the web markers, are carried over from the old PAGE, as
tests/web/banco.mjs writes them there after this script (scripts/bench-web.sh).
"""

import os
import statistics
import sys

# The web page's figures, written between these lines by tests/web/banco.mjs.
INIZIO_WEB = "<!-- web figures: written by make bench from here -->"
FINE_WEB = "<!-- web figures: to here -->"

# The aims (obiettivi), judged on the figures as printed.
OBIETTIVO_TESTO = 1.05  # first frame, Soldelle / plainest text window
OBIETTIVO_MEMORIA = 0.75  # MiB of peak memory over the plainest text window
OBIETTIVO_PAUSA = 2.0  # % of CPU during one feedback pause
OBIETTIVO_TASTO = 16.0  # ms from a keypad click to the repainted display
OBIETTIVO_CRESCITA = 16.0  # ms a resize to 1920x1080 costs over an empty window's
OBIETTIVO_ULTIMO = 1.2  # the last of a few thousand keys / the first


# The page's fixed text, written around the figures on every run.
TESTA = """\
# Performance

`make bench` writes this whole page. It builds the programs in `bench/` in
Release, runs them in a private Xvfb on Qt's xcb platform
(`scripts/bench.sh`) and sums them up (`scripts/bench-report.py`); then it
times the web page in headless Chromium (`scripts/bench-web.sh`,
`tests/web/banco.mjs`). The text around the figures is kept in
`scripts/bench-report.py`: change it there. Earlier figures, and what each
change to the program gained, are in the history of this file in git.
"""

COME = """\
## How they are taken

### The window

- **Three windows, one harness.** `banco vuota` is an empty QWidget of the
  window's size and title; `banco testo` is the plainest window that shows
  text, one label with the instruction in its bold italic face (the family
  the real window ends up with, asked for directly) and one "Ok" button in
  the default font, same size; `banco soldelle` is the real `Form1`,
  started as the program starts it (`soldelle::avvia`, with its message
  handler and deadline). One executable, so all three load the same libraries.
- **First frame.** The instant the first paint pass of the window is over
  and flushed to the X server: the first paint event only starts the pass,
  so the harness reads the clock in a call queued from it. `cronometro`
  reads the same monotonic clock just before it forks and execs the
  harness, so the figure runs from exec to the first frame, with the
  loading of the libraries. The harness then tears the window and the
  application down as the program does; the exit time is shown, but it is
  not a figure.
- **Interleaved rounds.** Each round starts each window once, as a separate
  process; the rounds go through the six orders of the three windows in
  turn (`BENCH_GIRI` rounds, 60 by default and at least 30, after three
  uncounted warm-ups), so that each window goes first, second and last
  equally often and follows each other window equally often: a run depends
  on the one before it.
- **Ratios within a round.** The three runs of a round share the machine's
  load of that moment, so the ratios and the memory difference are taken
  round by round; the page gives their median and quartiles.
- **A server held, as on a desktop.** The runs share a private Xvfb, with
  one more client connected throughout, as a desktop's window manager is:
  without it the server would reset itself after each run, and the next
  run's first connection would wait for that.
- **Peak memory** is the peak resident set of the whole process from
  `wait4`.
- **First-use costs.** `banco costi` starts the real window's parts one at
  a time in one process, each warming up what the next would otherwise
  pay: the toolkit's font database (which reads the font configuration),
  the first text measured, the first window, a second window.
- **Pause.** `banco pausa` answers wrongly five times and reads the
  process's CPU time (every thread) and the wall time across each real
  1.5 s feedback pause.
- **Keypad click.** `banco tasto` times 200 clicks on the digit keys, each
  from the click to the end of the entry display's repaint, clearing the
  entry each time it is full. The clicks are made inside the program, not
  through the X server, so the figure is the window's own.
- **Keys.** `banco tasti` types into three windows side by side and times,
  in turn within each round, the first key into an empty entry, the key
  that fills it, and one more after 3000 keys; each time runs from the
  click to the end of the events it queued, with the display repainted and
  the frame sent when the key went in, which is then taken back. Every key
  is followed by the same short idle. The aim is on the program's CPU time
  (every thread, the toolkit's X event reader included); the time to the
  end of the key's work, which also holds the waits for the X server, is
  shown beside it.
- **Growing.** `banco ingrandisci` resizes the real window and an empty
  one, interleaved, to 1920×1080 and back, each time until the frame of the
  new size has been painted and sent. The first growth also decodes the
  larger coin pictures, and is shown apart.
- The machine may be shared: with other work running, the quartiles of the
  start-up ratios spread by about ±0.1, and the median moves by a few
  hundredths from run to run. Judge a change by the median over many
  rounds, and run again when the spread is wide.

### The web page

`scripts/bench-web.sh` builds the page and its floor, a page with the same
HTML, CSS and inlined coins, five of them showing, and no code at all,
written by the same generator from the layout table. `tests/web/banco.mjs`
opens both from `file://` in fresh browser contexts of one headless
Chromium, in alternating order (`BENCH_GIRI_WEB` rounds, 60 by default and
at least 30, after three uncounted warm-ups); a script injected before the
page's own watches every animation frame and notes the first one with a
coin on it, in milliseconds since the navigation started. The ratio is
taken round by round.
"""

MANCATO = """\
## When a figure is missed

- **Start-up.** First run `make bench` again on a quieter machine: the
  spread is wide when other work runs. If the miss stays, compare
  "Building the window" with the plainest text window's: each new size,
  weight or family in the layout costs a face and a fontconfig match, each
  widget a little. If Soldelle's "QApplication" phase is much longer than
  the plainest text window's, look at what the program does before the
  toolkit starts (`window/avvio`). A stale or missing fontconfig cache (`fc-cache -f`
  rebuilds it) slows both windows alike.
- **Memory.** Fonts and the image data are mapped files and FreeType faces;
  compare the faces the window asks for before suspecting the widgets.
- **Pause.** Something keeps waking the event loop during the pause (a
  repeating timer, a repaint loop) where it should sleep until the
  single-shot timer of `Pausa` fires.
- **Last key / first.** The last of the keys goes into a full entry and is
  ignored: if it costs more than the first, something still measures or
  lays out the whole entry text for a key that changes nothing.
- **Keypad click.** Look at what a digit's repaint paints besides the entry
  display: the whole window repaints when a child is raised or shown.
- **The web page.** What the page takes beyond its floor is its own
  script: the WebAssembly's decoding and compile, and `main` (the
  handlers, the drill's first turn, the coins shown). Look there first.
- Xvfb renders in software with no window manager or compositor; on a
  desktop every window also waits for the window manager to map it.
"""


def leggi(percorso):
    """Every key of one file, each with the list of its values in order."""
    valori = {}
    with open(percorso) as f:
        for riga in f:
            chiave, uguale, valore = riga.strip().partition("=")
            if uguale:
                valori.setdefault(chiave, []).append(valore)
    return valori


def numero(valori, chiave):
    if chiave not in valori:
        sys.exit(f"bench-report: no {chiave}= line")
    return float(valori[chiave][0])


def quartili(v):
    q = statistics.quantiles(v, n=4, method="inclusive")
    return q[0], statistics.median(v), q[2]


def avvii(cartella, quanti=3):
    """Per round, per window: first frame, exit, peak memory and phases."""
    giri = {}
    for nome in sorted(os.listdir(cartella)):
        giro, modo = nome.split(".")
        v = leggi(os.path.join(cartella, nome))
        if numero(v, "esito") != 0:
            sys.exit(f"bench-report: {nome} exited with status {v['esito'][0]}")
        avvio = numero(v, "avvio")
        giri.setdefault(giro, {})[modo] = {
            "frame": numero(v, "frame") - avvio,
            "uscita": numero(v, "uscita"),
            "picco": numero(v, "picco_kib") / 1024,
            "fase.app": numero(v, "fase.app"),
            "fase.finestra": numero(v, "fase.finestra"),
            "fase.frame": numero(v, "fase.frame"),
        }
    return [g for g in giri.values() if len(g) == quanti]


def main():
    lavoro, pagina = sys.argv[1], sys.argv[2]
    giri = avvii(os.path.join(lavoro, "avvio"))
    modi = ("vuota", "testo", "soldelle")
    serie = lambda modo, chiave: [g[modo][chiave] for g in giri]
    # Ratios and differences within one round: the three runs of a round
    # share the machine's load of that moment.
    rapporti = lambda a, b: quartili([g[a]["frame"] / g[b]["frame"] for g in giri])
    sul_testo, sul_vuoto, testo_vuoto = (
        rapporti("soldelle", "testo"), rapporti("soldelle", "vuota"), rapporti("testo", "vuota"))
    memoria = quartili([g["soldelle"]["picco"] - g["testo"]["picco"] for g in giri])

    pause = leggi(os.path.join(lavoro, "pausa"))
    quota = [100 * float(c) / 1500 for c in pause["pausa.cpu"]]
    durate = [float(x) for x in pause["pausa.durata"]]
    tasti = leggi(os.path.join(lavoro, "tasto"))
    disegno = [float(x) for x in tasti["tasto.disegno"]]
    inviato = [float(x) for x in tasti["tasto.frame"]]
    battute = leggi(os.path.join(lavoro, "tasti"))
    battuta = {k: [float(x) for x in battute[f"tasti.{k}"]] for k in ("primo", "pieno", "ultimo")}
    cpu_battuta = {k: [float(x) for x in battute[f"tasti.{k}.cpu"]] for k in ("primo", "ultimo")}
    # Ratios within one round, whose three keys follow each other.
    sul_primo = lambda v, k: quartili([b / a for a, b in zip(v["primo"], v[k])])
    ultimo_primo, pieno_primo = sul_primo(battuta, "ultimo"), sul_primo(battuta, "pieno")
    # What the key costs the program is its CPU time; the time to the end of
    # its work also holds whatever the program waited for, the X server's answers among them.
    cpu_ultimo_primo = sul_primo(cpu_battuta, "ultimo")
    crescite = leggi(os.path.join(lavoro, "ingrandisci"))
    cresce = {k: quartili([float(x) for x in crescite[f"ingrandisci.{k}"]])
              for k in ("vuota.su", "soldelle.su", "vuota.giu", "soldelle.giu")}
    extra_su = cresce["soldelle.su"][1] - cresce["vuota.su"][1]
    costi = [leggi(os.path.join(lavoro, n)) for n in sorted(os.listdir(lavoro)) if n.startswith("costi.")]
    costo = lambda chiave: statistics.median(numero(c, chiave) for c in costi)
    m = {k: v[0] for k, v in leggi(os.path.join(lavoro, "macchina")).items()}

    esito = lambda ok: "**met**" if ok else "**missed**"
    ok_testo = round(sul_testo[1], 2) <= OBIETTIVO_TESTO
    ok_memoria = round(memoria[1], 2) <= OBIETTIVO_MEMORIA
    ok_pausa = round(max(quota), 2) <= OBIETTIVO_PAUSA
    ok_tasto = round(max(disegno), 2) < OBIETTIVO_TASTO
    ok_crescita = round(extra_su, 1) < OBIETTIVO_CRESCITA
    ok_ultimo = round(cpu_ultimo_primo[1], 2) <= OBIETTIVO_ULTIMO

    righe = []
    w = lambda s="": righe.append(s)
    w(f"Measured on {m['data']}: {m['processore']}, {m['cpu']} logical CPUs, {m['memoria']};")
    w(f"{m['sistema']}, Linux {m['kernel']}; Qt {m['versione']}, {m['compilatore']}.")
    w()
    w("| Figure | Measured: median (quartiles) | Aim | |")
    w("|---|---|---|---|")
    w(f"| First frame, Soldelle / plainest text window | {sul_testo[1]:.3f}× "
      f"({sul_testo[0]:.3f}–{sul_testo[2]:.3f}) | ≤ {OBIETTIVO_TESTO}× | {esito(ok_testo)} |")
    w(f"| First frame, Soldelle / empty window | {sul_vuoto[1]:.3f}× "
      f"({sul_vuoto[0]:.3f}–{sul_vuoto[2]:.3f}) | | |")
    w(f"| First frame, plainest text window / empty window | {testo_vuoto[1]:.3f}× "
      f"({testo_vuoto[0]:.3f}–{testo_vuoto[2]:.3f}) | | |")
    w(f"| Peak memory, Soldelle − plainest text window | {memoria[1]:+.2f} MiB "
      f"({memoria[0]:+.2f} to {memoria[2]:+.2f}) | ≤ +{OBIETTIVO_MEMORIA} MiB | {esito(ok_memoria)} |")
    w(f"| CPU during one 1.5 s feedback pause, worst of {len(quota)} | {max(quota):.2f} % "
      f"| ≤ {OBIETTIVO_PAUSA:g} % | {esito(ok_pausa)} |")
    w(f"| Keypad click to repainted display, worst of {len(disegno)} | {max(disegno):.2f} ms "
      f"(median {statistics.median(disegno):.2f}) | < {OBIETTIVO_TASTO:g} ms | {esito(ok_tasto)} |")
    w(f"| Key time, last of {int(numero(battute, 'tasti.battuti'))} keys / first key: the program's CPU time "
      f"| {cpu_ultimo_primo[1]:.2f}× ({cpu_ultimo_primo[0]:.2f}–{cpu_ultimo_primo[2]:.2f}) "
      f"| ≤ {OBIETTIVO_ULTIMO:g}× | {esito(ok_ultimo)} |")
    w(f"| Key time, last / first: click to the end of its work, the X server's answers included "
      f"| {ultimo_primo[1]:.2f}× ({ultimo_primo[0]:.2f}–{ultimo_primo[2]:.2f}) | | |")
    w(f"| Resize to 1920×1080 to repainted frame, Soldelle − empty window (medians) | {extra_su:+.1f} ms "
      f"({cresce['soldelle.su'][1] / cresce['vuota.su'][1]:.2f}×) | < {OBIETTIVO_CRESCITA:g} ms | {esito(ok_crescita)} |")
    w()
    w(f"{len(giri)} rounds. Each window on its own, medians (quartiles) over the rounds:")
    w()
    w("| | Empty window | Plainest text window | Soldelle |")
    w("|---|---|---|---|")
    cella = lambda v, f: f"{f(v[1])} ({f(v[0])}–{f(v[2])})"
    for nome, chiave, f in (
        ("Exec to first frame, ms", "frame", lambda x: f"{x:.1f}"),
        ("Exec to exit, ms (not a figure)", "uscita", lambda x: f"{x:.1f}"),
        ("Peak RSS, MiB", "picco", lambda x: f"{x:.2f}"),
        ("QApplication, ms from main", "fase.app", lambda x: f"{x:.1f}"),
        ("Building the window, ms", "fase.finestra", lambda x: f"{x:.2f}"),
        ("show() to first frame, ms", "fase.frame", lambda x: f"{x:.1f}"),
    ):
        w(f"| {nome} | " + " | ".join(cella(quartili(serie(modo, chiave)), f) for modo in modi) + " |")
    w()
    w(f"Soldelle's start-up split into first-use costs (`banco costi`, {len(costi)} runs, medians):")
    w("starting the toolkit's font database, which reads the font configuration, {:.2f} ms,".format(
        costo("costo.configurazione")))
    w("the first text measured {:.2f} ms, the first window with it all warm {:.2f} ms,".format(
        costo("costo.caratteri"), costo("costo.finestra")))
    w("a second window in the same process {:.2f} ms.".format(costo("costo.widget")))
    w()
    w("Feedback pauses, CPU and wall time: " + ", ".join(
        f"{q:.2f} % / {d:.1f} ms" for q, d in zip(quota, durate)) + ".")
    dieci = lambda v: statistics.quantiles(v, n=10, method="inclusive")[8]
    w(f"Keypad click to display painted: median {statistics.median(disegno):.2f} ms, 90th percentile "
      f"{dieci(disegno):.2f} ms; to frame sent: median {statistics.median(inviato):.2f} ms, "
      f"90th percentile {dieci(inviato):.2f} ms, max {max(inviato):.2f} ms.")
    w()
    w(f"Keys typed in turn into three windows ({len(battuta['primo'])} rounds), ms from the click to "
      f"the end of its events (with the display repainted and sent when the key goes in): first key "
      f"{statistics.median(battuta['primo']):.3f}, the key that fills the entry "
      f"{statistics.median(battuta['pieno']):.3f} ({pieno_primo[1]:.2f}× the first, "
      f"{pieno_primo[0]:.2f}–{pieno_primo[2]:.2f}), the last of "
      f"{int(numero(battute, 'tasti.battuti'))} {statistics.median(battuta['ultimo']):.3f} (medians); "
      f"the program's CPU time in the first key {statistics.median(cpu_battuta['primo']):.3f}, in the last "
      f"{statistics.median(cpu_battuta['ultimo']):.3f}.")
    w()
    n = len(crescite["ingrandisci.soldelle.su"])
    w(f"Growing the window ({n} resizes each way, interleaved with an empty window's), medians (quartiles):")
    w()
    w("| | Empty window | Soldelle |")
    w("|---|---|---|")
    for nome, verso in (("To 1920×1080, ms", "su"), ("Back to 556×397, ms", "giu")):
        w(f"| {nome} | " + " | ".join(cella(cresce[f"{m}.{verso}"], lambda x: f"{x:.1f}")
                                       for m in ("vuota", "soldelle")) + " |")
    w()
    w(f"The first growth also decodes the larger coin pictures: "
      f"{numero(crescite, 'ingrandisci.prima'):.1f} ms, once.")

    # The web page's figures stay as the last run of banco.mjs wrote them.
    web = "Not measured yet: `make bench` writes them here."
    if os.path.exists(pagina):
        with open(pagina) as f:
            vecchio = f.read()
        if INIZIO_WEB in vecchio and FINE_WEB in vecchio.split(INIZIO_WEB, 1)[1]:
            web = vecchio.split(INIZIO_WEB, 1)[1].split(FINE_WEB, 1)[0].strip("\n")
    parti = [
        TESTA,
        "## The window's figures\n\n" + "\n".join(righe) + "\n",
        "## The web page's figures\n\n" + INIZIO_WEB + "\n" + web + "\n" + FINE_WEB + "\n",
        COME,
        MANCATO,
    ]
    with open(pagina, "w") as f:
        f.write("\n".join(parti))
    print(f"bench: first frame {sul_testo[1]:.3f}x the plainest text window "
          f"({sul_testo[0]:.3f}-{sul_testo[2]:.3f}), {sul_vuoto[1]:.3f}x the empty window; "
          + f"memory {memoria[1]:+.2f} MiB; pause {max(quota):.2f} %; click {max(disegno):.2f} ms max; "
          f"last key / first {cpu_ultimo_primo[1]:.2f}x in CPU time ({ultimo_primo[1]:.2f}x to the end of its work)")
    print(f"bench: wrote {pagina}")


if __name__ == "__main__":
    main()
