#!/usr/bin/env python3
"""Plays the web page in Chromium as a screen reader hears it.

Usage: lettore.py PAGE, on a running X server and a private session bus.
Chromium shows the page with its accessibility on; an AT-SPI client types
keys through the X server and listens for what a screen reader is told:
the text inserted into the page's live regions (what Orca speaks) and the
focus. Each announcement must come as an event of its own, also the same
words twice in a row, and then as new text (Orca drops text equal to the
last it was given): the entry read back, "ERRATO!!" and "ESATTO!!", the
coins of every new set; the verdict with its score as the focus moves to
"Ancora"; the coins again on the turn's field when Tab reaches it; and no
event that gives the expected amount away.
"""
import os
import subprocess
import sys
import tempfile

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), ".."))
from ascolto import centesimi, elenco, importo, segui  # noqa: E402


detti = []  # (politeness, inserted text) of every text put into a live region
fuochi = []  # (name, description) of every object that took the focus
testi = []  # (name, inserted text) of every other text change


def attributi(oggetto):
    return dict(a.split(":", 1) for a in oggetto.getAttributes() if ":" in a)


vicini = []  # the live regions heard from and the controls focused: the page's own


def inserito(evento):
    try:
        viva = attributi(evento.source).get("container-live")
        if viva in ("polite", "assertive"):
            detti.append((viva, str(evento.any_data)))
            vicini.append(evento.source)
        else:
            testi.append((evento.source.name, str(evento.any_data)))
    except Exception:  # the object may be gone already
        pass


def fuoco(evento):
    try:
        if evento.detail1:
            fuochi.append((evento.source.name, evento.source.description))
            vicini.append(evento.source)
    except Exception:
        pass


def parole(testo):
    # The second region of a pair ends its words with a no-break space.
    return testo.strip()


def cerca(nodo, prova, profondita=0):
    if nodo is None or profondita > 60:
        return None
    try:
        if prova(nodo):
            return nodo
        figli = [nodo.getChildAtIndex(i) for i in range(nodo.childCount)]
    except Exception:  # gone meanwhile
        return None
    for figlio in figli:
        trovato = cerca(figlio, prova, profondita + 1)
        if trovato:
            return trovato
    return None


def partita(pagina, profilo):
    """The steps of the game; each yield waits until its test holds."""
    ambiente = dict(os.environ, LANG="it_IT.UTF-8", LANGUAGE="it", ACCESSIBILITY_ENABLED="1")
    # Chromium's sandbox will not start as root, and only there is it left off.
    sandbox = ["--no-sandbox"] if os.geteuid() == 0 else []
    browser = subprocess.Popen(
        ["chromium", *sandbox, "--force-renderer-accessibility", "--user-data-dir=" + profilo,
         "--no-first-run", "--no-default-browser-check", "--disable-gpu", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-extensions",
         "--disable-features=Translate", "--window-size=800,600", "--app=file://" + pagina],
        env=ambiente, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        stato = {"display": None, "turno": None, "finestra": None}

        def campo(chiave, nome):
            # The page's fields by name, beside the live regions and the
            # keys: a walk from the browser's top may meet its tree half
            # built.
            for vicino in vicini[:4]:
                if stato[chiave] is not None:
                    break
                stato[chiave] = cerca(vicino.parent, lambda n: n.getRole() == pyatspi.ROLE_ENTRY
                                      and n.name == nome)
            return stato[chiave]

        def display():
            return campo("display", "Risposta")

        def monete():
            return campo("turno", "Turno").description

        def finestra():
            trovate = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(browser.pid)],
                                     capture_output=True, text=True).stdout.split()
            stato["finestra"] = trovate[-1] if trovate else None
            return stato["finestra"]

        # The first set's coins too, said as the page opens.
        yield "the first set's coins", lambda: any(elenco(parole(t)) for _, t in detti)
        yield "Chromium's window", finestra
        subprocess.run(["xdotool", "windowfocus", "--sync", stato["finestra"]], check=True)
        yield "the focus on the 9 key", lambda: any(n == "9" for n, _ in fuochi)

        yield "the page's fields in the accessibility tree", lambda: display() and campo("turno", "Turno")
        yield "the coins on the turn's field", lambda: elenco(monete())

        def tasti(*nomi):
            subprocess.run(["xdotool", "key", "--delay", "30", *nomi], check=True)

        def nuovi(da):
            return [parole(t) for _, t in detti[da:]]

        # The same words twice in a row, each time as an event of its own
        # whose text is not the one before it.
        def dueVolte(frase, quando):
            ultimi = [t for t in detti if parole(t[1]) == frase][-2:]
            if len(ultimi) < 2 or detti[-2:] != ultimi:
                raise RuntimeError("%s: \"%s\" not heard twice in a row: %s" % (quando, frase, detti))
            if ultimi[0][1] == ultimi[1][1]:
                raise RuntimeError("%s: \"%s\" came twice as the same text, which a screen reader drops"
                                   % (quando, frase))

        prima = len(detti)
        tasti("1", "2", "BackSpace")
        yield '"Risposta 1" after Backspace', lambda: "Risposta 1" in nuovi(prima)
        tasti("BackSpace")
        yield '"Risposta vuota"', lambda: "Risposta vuota" in nuovi(prima)
        prima = len(detti)
        tasti("BackSpace")
        yield '"Risposta vuota" again', lambda: "Risposta vuota" in nuovi(prima)
        dueVolte("Risposta vuota", "Backspace on an empty display")

        def rispondi(testo, esito):
            da = len(detti)
            tasti(*["comma" if c == "," else c for c in testo], "Return")
            yield '"%s" for %s' % (esito, testo), lambda: esito in nuovi(da)
            # The pause is over when the display is emptied.
            yield "the end of the pause", lambda: display().queryText().characterCount == 0

        for _ in range(2):
            yield from rispondi("99", "ERRATO!!")
        dueVolte("ERRATO!!", "two wrong answers")
        for n in range(2):
            prima = len(detti)
            yield from rispondi(importo(centesimi(monete())), "ESATTO!!")
            yield "the coins of set %d" % (n + 2), lambda: any(elenco(t) for t in nuovi(prima))
        ultimi = [parole(t) for _, t in detti if parole(t) in ("ESATTO!!", "ERRATO!!")][-2:]
        if ultimi != ["ESATTO!!", "ESATTO!!"]:
            raise RuntimeError("two right answers heard as %s" % ultimi)

        # The coins on demand: Tab to the turn's field, which holds them.
        for _ in range(20):
            visti = len(fuochi)
            tasti("Tab")
            yield "the focus moving on Tab", lambda: len(fuochi) > visti
            if fuochi[-1][0] == "Turno":
                break
        if fuochi[-1] != ("Turno", monete()) or not elenco(monete()):
            raise RuntimeError("Tab reached %r described %r, not the turn with the coins" % fuochi[-1])

        # To the verdict, heard with the focus on "Ancora".
        for _ in range(6):
            yield from rispondi("99", "ERRATO!!")
        yield "the focus on \"Ancora\"", lambda: fuochi[-1][0] == "Ancora"
        if fuochi[-1][1] != "NON SUFFICIENTE, 2 esatte su 10":
            raise RuntimeError("\"Ancora\" described as %r" % fuochi[-1][1])

        # The verdict comes with the focus only: a live region would cut off
        # "Ancora", or "Ancora" the verdict.
        giudizi = ("OTTIMO", "DISTINTO", "BUONO", "DISCRETO", "SUFFICIENTE", "SCARSO")
        if any(g in parole(t) for _, t in detti for g in giudizi):
            raise RuntimeError("the verdict was put into a live region: %s" % detti)

        # The expected amount never in a text event: only the entry display
        # may carry an amount, the one typed; the turn and the tallies count
        # up to 10, and a whole amount may be one of them.
        importi = {importo(centesimi(parole(t))) for _, t in detti if elenco(parole(t))}
        for nome, testo in testi + [("regione", parole(t)) for _, t in detti]:
            if testo in importi and nome != "Risposta" and not (testo.isdigit() and int(testo) <= 10):
                raise RuntimeError("the amount %s was sent in a text event of %r" % (testo, nome))
        print("lettore: heard", [parole(t) for _, t in detti])
        print("lettore: focus", fuochi[-1])
    finally:
        browser.terminate()
        try:
            browser.wait(timeout=5)
        except subprocess.TimeoutExpired:
            browser.kill()
            browser.wait()


def main():
    pyatspi.Registry.registerEventListener(inserito, "object:text-changed:insert")
    pyatspi.Registry.registerEventListener(fuoco, "object:state-changed:focused")
    profilo = tempfile.mkdtemp()
    passi = partita(os.path.realpath(sys.argv[1]), profilo)
    errore = segui(passi, detti)
    subprocess.run(["rm", "-rf", profilo])
    if errore:
        sys.exit("lettore: " + errore)
    print("lettore: ok")


main()
