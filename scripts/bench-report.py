#!/usr/bin/env python3
"""Sums up the benchmark's runs and writes the figures into the page.

Usage: bench-report.py FOLDER PAGE

FOLDER holds what scripts/bench.sh collected, every file a list of
"key=value" lines from bench/banco and bench/cronometro:
  avvio/NNN.MODE  one start-up run of window MODE in round NNN
  anticipo/NNN.M  the real window in pair NNN, its font reading on a thread
                  (M = filo) or in line (M = linea)
  costi.N         one split of the real window's start-up costs
  pausa, tasto    the feedback pauses and the keypad clicks
  tasti           the first key, the one that fills the entry and the last
                  of a few thousand, typed in turn into three windows
  ingrandisci     resizes to 1920x1080 and back, Soldelle and an empty window
  macchina        what the figures were measured on
The figures replace what lies between the two marker lines of PAGE; the
rest of the page (how to read the figures, what each change gained, advice)
is written by hand and left as it is.
"""

import os
import statistics
import sys

INIZIO = "<!-- figures: written by make bench from here -->"
FINE = "<!-- figures: to here -->"

# The aims (obiettivi), judged on the figures as printed.
OBIETTIVO_TESTO = 1.05  # first frame, Soldelle / plainest text window
OBIETTIVO_MEMORIA = 0.75  # MiB of peak memory over the plainest text window
OBIETTIVO_PAUSA = 2.0  # % of CPU during one feedback pause
OBIETTIVO_TASTO = 16.0  # ms from a keypad click to the repainted display
OBIETTIVO_CRESCITA = 16.0  # ms a resize to 1920x1080 costs over an empty window's
OBIETTIVO_ULTIMO = 1.2  # the last of a few thousand keys / the first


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
    coppie = avvii(os.path.join(lavoro, "anticipo"), 2)
    in_linea = quartili([c["linea"]["frame"] / c["filo"]["frame"] for c in coppie])
    fase_app = {m: statistics.median(c[m]["fase.app"] for c in coppie) for m in ("filo", "linea")}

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
    w(f"| First frame, Soldelle with its font reading in line / on its thread | {in_linea[1]:.3f}× "
      f"({in_linea[0]:.3f}–{in_linea[2]:.3f}) | | |")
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
        ("QApplication, ms from main (Soldelle: and the wait for its font reading)", "fase.app", lambda x: f"{x:.1f}"),
        ("Building the window, ms", "fase.finestra", lambda x: f"{x:.2f}"),
        ("show() to first frame, ms", "fase.frame", lambda x: f"{x:.1f}"),
    ):
        w(f"| {nome} | " + " | ".join(cella(quartili(serie(modo, chiave)), f) for modo in modi) + " |")
    w()
    w(f"The early font reading, {len(coppie)} pairs of the real window in alternating order, "
      f"with a client holding the server: "
      f"QApplication with the wait for the reading {fase_app['filo']:.1f} ms with the reading on its thread, "
      f"{fase_app['linea']:.1f} ms with it in line (as when started with startup notification), medians.")
    w()
    w(f"Soldelle's start-up split into first-use costs (`banco costi`, {len(costi)} runs, medians):")
    w("reading the font configuration (done alongside the application's start) {:.2f} ms,".format(
        costo("costo.configurazione")))
    w("the rest of starting the font database {:.2f} ms, the first window with it warm {:.2f} ms,".format(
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

    with open(pagina) as f:
        testo = f.read()
    if INIZIO not in testo or FINE not in testo:
        sys.exit(f"bench-report: {pagina} lacks the marker lines {INIZIO!r} and {FINE!r}")
    prima, resto = testo.split(INIZIO, 1)
    dopo = resto.split(FINE, 1)[1]
    with open(pagina, "w") as f:
        f.write(prima + INIZIO + "\n" + "\n".join(righe) + "\n" + FINE + dopo)
    print(f"bench: first frame {sul_testo[1]:.3f}x the plainest text window "
          f"({sul_testo[0]:.3f}-{sul_testo[2]:.3f}), {sul_vuoto[1]:.3f}x the empty window; "
          f"reading in line {in_linea[1]:.3f}x on its thread; memory {memoria[1]:+.2f} MiB; pause {max(quota):.2f} %; click {max(disegno):.2f} ms max; "
          f"last key / first {cpu_ultimo_primo[1]:.2f}x in CPU time ({ultimo_primo[1]:.2f}x to the end of its work)")
    print(f"bench: wrote {pagina}")


if __name__ == "__main__":
    main()
