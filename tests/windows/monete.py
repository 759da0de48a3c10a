#!/usr/bin/env python3
"""Reads the coins off a screenshot of the window at its design size.

    monete.py SHOT.png CENTRI RESE

CENTRI is what tests/centri.cpp prints of the layout table: each control's
rectangle in pixels at the design size, in the table's order, and the worth
of the coin each picture slot shows. Each coin slot is judged against the
reference rendering of its picture (RESE/<slot>.png), from the topmost slot
down: a slot is shown when the pixels of its coin that no shown slot above
covers are those of the picture. Prints the shown slots, then the amount as
the learner types it ("3", "0,5", "2,07"). Fails when a slot cannot be
judged, or when something in the coins' area is drawn that no shown coin
explains (a picture drawn wrongly, or in the wrong place).
"""
import re
import subprocess
import sys


def leggi(percorso):
    """The picture as (width, height, rows of (r, g, b))."""
    pam = subprocess.run(["convert", percorso, "-alpha", "off", "-depth", "8", "pam:-"],
                         check=True, capture_output=True).stdout
    testa, _, dati = pam.partition(b"ENDHDR\n")
    campi = dict(riga.split(b" ", 1) for riga in testa.split(b"\n")[1:] if b" " in riga)
    w, h, p = int(campi[b"WIDTH"]), int(campi[b"HEIGHT"]), int(campi[b"DEPTH"])
    righe = [[tuple(dati[(y * w + x) * p:(y * w + x) * p + 3]) for x in range(w)] for y in range(h)]
    return w, h, righe


def posti(centri):
    """The coin slots in stacking order, topmost first, with their worth in cents."""
    tabelle = {}
    for riga in open(centri, encoding="utf-8"):
        m = re.match(r"declare -A (\w+)=\((.*)\)$", riga.strip())
        if m:
            tabelle[m.group(1)] = [(nome, valore.strip('"'))
                                   for nome, valore in re.findall(r'\[(\w+)\]=("[^"]*"|\S+)', m.group(2))]
    valori = dict(tabelle.get("centesimi", []))
    trovati = [(nome, *map(int, rettangolo.split()), int(valori[nome]))
               for nome, rettangolo in tabelle.get("rettangolo", []) if nome in valori]
    if len(trovati) != 16:
        sys.exit(f"monete.py: {len(trovati)} coin slots in {centri}, not 16")
    return trovati


def diverso(a, b, soglia):
    return max(abs(a[i] - b[i]) for i in range(3)) > soglia


def testo(centesimi):
    euro, cent = divmod(centesimi, 100)
    if cent == 0:
        return str(euro)
    return f"{euro},{cent:02d}".rstrip("0")


def main(foto, centri, rese):
    _, _, schermo = leggi(foto)
    # The window's face, where nothing is ever drawn: left of the coins,
    # below the turn number.
    fondo = schermo[120][40]
    coperti = set()
    mostrati = []
    for nome, x0, y0, w, h, centesimi in posti(centri):
        rw, rh, ref = leggi(f"{rese}/{nome}.png")
        if (rw, rh) != (w, h):
            sys.exit(f"monete.py: {nome}.png is {rw}x{rh}, the slot {w}x{h}")
        # The coin is what differs from the face the reference was drawn on.
        faccia = ref[0][0]
        moneta = {(x0 + x, y0 + y): ref[y][x] for y in range(h) for x in range(w)
                  if diverso(ref[y][x], faccia, 8)}
        liberi = [p for p in moneta if p not in coperti]
        if len(liberi) < 50:
            sys.exit(f"monete.py: only {len(liberi)} pixels of {nome} can be seen, too few to judge it")
        uguali = sum(not diverso(schermo[y][x], moneta[(x, y)], 24) for x, y in liberi)
        quota = uguali / len(liberi)
        if quota > 0.9:
            mostrati.append((nome, centesimi))
            coperti.update(moneta)
        elif quota > 0.5:
            sys.exit(f"monete.py: {nome} matches its picture on {quota:.0%} of its pixels: neither shown nor hidden")
    # Everything drawn in the slots' area is a shown coin.
    area = {(x, y) for _, x0, y0, w, h, _ in posti(centri)
            for y in range(y0, y0 + h) for x in range(x0, x0 + w)}
    inspiegati = sum((x, y) not in coperti and diverso(schermo[y][x], fondo, 16) for x, y in area)
    if inspiegati > 20:
        sys.exit(f"monete.py: {inspiegati} pixels of the coins' area belong to no coin shown")
    print(" ".join(n for n, _ in mostrati) or "-")
    print(testo(sum(c for _, c in mostrati)))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
