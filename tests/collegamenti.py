#!/usr/bin/env python3
# Checks that every link of the given Markdown files leads somewhere: a file
# or folder of the tree, and a heading where the link names one (#anchor),
# with anchors made as the forge makes them from headings. Addresses on the
# web are left alone: nothing here goes on the network.
#
# collegamenti.py FILE.md...
import re
import sys
from pathlib import Path

COLLEGAMENTO = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
TITOLO = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")


def righeDiTesto(testo):
    """The lines outside code blocks (fenced, or indented after a blank line)."""
    recintato = False
    inCodice = False
    precedente = ""
    for riga in testo.splitlines():
        if riga.lstrip().startswith("```"):
            recintato = not recintato
            continue
        if recintato:
            continue
        rientrata = riga.startswith("    ") or riga.startswith("\t")
        # An indented block starts after a blank line and goes on while
        # lines stay indented or blank; inside a list its lines are the
        # item's, which the files here indent by two or three spaces only.
        if rientrata and (inCodice or precedente.strip() == ""):
            elenco = re.match(r"^\s{0,3}([-*+]|\d+\.)\s", precedente)
            if not elenco:
                inCodice = True
        elif riga.strip():
            inCodice = False
        precedente = riga if riga.strip() else ""
        if not inCodice:
            yield riga


def ancore(testo):
    """The anchors of a file's headings, as the forge names them."""
    viste = {}
    for riga in righeDiTesto(testo):
        trovato = TITOLO.match(riga)
        if not trovato:
            continue
        titolo = re.sub(r"`([^`]*)`", r"\1", trovato.group(2))
        titolo = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", titolo)
        base = re.sub(r"[^\w\- ]", "", titolo.lower()).replace(" ", "-")
        quante = viste.get(base, 0)
        viste[base] = quante + 1
        yield base if quante == 0 else f"{base}-{quante}"


def controlla(file):
    guasti = []
    testo = file.read_text(encoding="utf-8")
    proprie = set(ancore(testo))
    for numero, riga in enumerate(righeDiTesto(testo), 1):
        # Inline code may show link syntax without being a link.
        for trovato in COLLEGAMENTO.finditer(re.sub(r"`[^`]*`", "", riga)):
            meta = trovato.group(1)
            if re.match(r"^[a-z][a-z0-9+.-]*:", meta):
                continue
            percorso, _, ancora = meta.partition("#")
            bersaglio = (file.parent / percorso) if percorso else file
            if not bersaglio.exists():
                guasti.append(f"{file}: '{meta}' names no file")
                continue
            if ancora:
                nomi = proprie if not percorso else set(ancore(bersaglio.read_text(encoding="utf-8")))
                if ancora not in nomi:
                    guasti.append(f"{file}: '{meta}' names no heading of {bersaglio.name}")
    return guasti


def main():
    guasti = [g for nome in sys.argv[1:] for g in controlla(Path(nome))]
    for g in guasti:
        print(g, file=sys.stderr)
    return 1 if guasti else 0


if __name__ == "__main__":
    sys.exit(main())
