#!/usr/bin/env python3
"""Plays one game of the real program as a screen reader user hears it.

Usage: lettore.py BINARY, on a running X server and a private session bus.
An AT-SPI client listens for notifications being shown while it presses
the buttons through their accessible actions, and a few keys through the X
server: the coins of every new set, the entry read back once after each
correction and never after typing, "ERRATO!!" for a wrong answer,
"ESATTO!!" for a right one worked out from the spoken coins alone, and the
verdict after ten answers; and no text event that gives the answer away.
"""
import os
import re
import subprocess
import sys

import pyatspi
from ascolto import centesimi, elenco, importo, segui


detti = []  # the names of the notifications shown, in order
testi = []  # (accessible name of the source, inserted text) of every text change


def ascolta(evento):
    try:
        if evento.detail1 and evento.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            detti.append(evento.source.name)
    except Exception:  # the object may be gone already
        pass


def scritto(evento):
    try:
        testi.append((evento.source.name, str(evento.any_data)))
    except Exception:
        pass


def elenchi():
    return [d for d in detti if elenco(d)]


def trova(nodo, nome, ruolo=pyatspi.ROLE_PUSH_BUTTON):
    if nodo is None:
        return None
    if nodo.getRole() == ruolo and nodo.name == nome:
        return nodo
    for i in range(nodo.childCount):
        trovato = trova(nodo.getChildAtIndex(i), nome, ruolo)
        if trovato:
            return trovato
    return None


def applicazione(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def partita(programma):
    """The steps of the game; each yield waits until its test holds."""
    ambiente = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    processo = subprocess.Popen([programma], env=ambiente)
    try:
        stato = {"app": None}

        def nellAlbero():
            # Looked for again at every turn: a busy machine may take seconds
            # to bring the program onto the accessibility bus.
            if stato["app"] is None:
                stato["app"] = applicazione(processo.pid)
            return stato["app"]

        yield "the program in the accessibility tree", nellAlbero
        yield "the first coin list", lambda: elenchi()
        app = stato["app"]
        pulsanti = {}
        campi = {}

        def premi(nome):
            if nome not in pulsanti:
                pulsanti[nome] = trova(app, nome)
                if pulsanti[nome] is None:
                    raise RuntimeError("no button named " + nome)
            pulsanti[nome].queryAction().doAction(0)

        def testo(nome):
            """The text a field shows, as a screen reader reads it."""
            if nome not in campi:
                campi[nome] = trova(app, nome, pyatspi.ROLE_TEXT)
                if campi[nome] is None:
                    raise RuntimeError("no field named " + nome)
            t = campi[nome].queryText()
            return t.getText(0, t.characterCount)

        def mostra(atteso):
            return ('the entry showing "%s"' % atteso, lambda: testo("Risposta") == atteso)

        def rispondi(risposta):
            for n, c in enumerate(risposta):
                premi("Virgola (,)" if c == "," else c)
                yield mostra(risposta[:n + 1])
            premi("Ok, conferma")

        def dopoLaPausa(turno):
            # The pause is over when the next turn's number shows.
            return ("turn %d after the pause" % turno, lambda: testo("Turno") == str(turno))

        # Corrections are read back, once each, with what the entry holds;
        # typed digits are not (the screen reader echoes keys itself).
        finestra = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(processo.pid),
                                   "--name", "^Soldelle$"], capture_output=True, text=True,
                                  check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", finestra], check=True)

        def tasti(*nomi):
            subprocess.run(["xdotool", "key", "--delay", "50", *nomi], check=True)

        def letture(da):
            return [d for d in detti[da:] if d.startswith("Risposta")]

        prima = len(detti)
        tasti("1", "2")
        yield mostra("12")
        tasti("BackSpace")
        yield '"Risposta 1" after Backspace', lambda: letture(prima)
        tasti("Escape")
        yield '"Risposta vuota" after Escape', lambda: len(letture(prima)) >= 2
        premi("9")
        yield mostra("9")
        premi("Cancella")
        yield '"Risposta vuota" after the correction key', lambda: len(letture(prima)) >= 3

        yield from rispondi("99")  # no set is worth 99 euro
        yield '"ERRATO!!"', lambda: "ERRATO!!" in detti[prima:]
        # Whatever typing would have had read back came before the feedback.
        attese = ["Risposta 1", "Risposta vuota", "Risposta vuota"]
        if letture(prima) != attese:
            raise RuntimeError("read back %s, not %s" % (letture(prima), attese))
        yield dopoLaPausa(2)
        prima, elenco = len(detti), elenchi()[-1]
        yield from rispondi(importo(centesimi(elenco)))
        yield '"ESATTO!!"', lambda: "ESATTO!!" in detti[prima:]
        yield "the next coin list", lambda: any(d in elenchi() for d in detti[prima:] if d != "ESATTO!!")
        for turno in range(3, 11):
            yield dopoLaPausa(turno)
            prima = len(detti)
            yield from rispondi("99")
            yield '"ERRATO!!" %d' % (turno - 1), lambda: "ERRATO!!" in detti[prima:]
        yield "the verdict with its score", lambda: any(
            re.fullmatch(r"NON SUFFICIENTE, (nessuna|una|[0-9]+) esatt[ae] su 10", d) for d in detti[prima:])
        # The hidden expected amount must not leak through text events;
        # only the entry display may carry an amount, the one typed. The turn
        # and the two tallies count from 0 to 10, so a whole amount of a few
        # euro may match what they show by right.
        importi = {importo(centesimi(e)) for e in elenchi()}
        contatori = {"Turno", "Risposte esatte", "Risposte errate"}
        for nome, testo in testi:
            if nome in contatori and testo.isdigit() and int(testo) <= 10:
                continue
            if testo in importi and nome != "Risposta":
                raise RuntimeError("the amount %s was sent in a text event of %r" % (testo, nome))
        if not any(nome == "Risposta" for nome, _ in testi):
            raise RuntimeError("no text event heard from the entry display")
        print("lettore: heard", detti)
    finally:
        processo.terminate()
        try:
            processo.wait(timeout=5)
        except subprocess.TimeoutExpired:
            processo.kill()
            processo.wait()


def main():
    pyatspi.Registry.registerEventListener(ascolta, "object:state-changed:showing")
    # As a screen reader does: the client's cache of names then follows the
    # program's name changes, which must come before the showing.
    pyatspi.Registry.registerEventListener(lambda evento: None, "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(scritto, "object:text-changed:insert")
    passi = partita(sys.argv[1])
    errore = segui(passi, detti)
    if errore:
        sys.exit("lettore: " + errore)
    print("lettore: ok")


main()
