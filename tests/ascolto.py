"""What the tests that listen through AT-SPI share: the coins as a screen
reader hears them, and the loop that plays a game step by step while the
events come in.

The words are the program's own ("Una moneta da 2 euro, 2 monete da 10
centesimi", "Nessuna moneta"); from them alone a listener works out the
amount to type, as a blind learner would.
"""
import re
import time

import pyatspi
from gi.repository import GLib

VALORI = {"2 euro": 200, "un euro": 100, "50 centesimi": 50, "20 centesimi": 20,
          "10 centesimi": 10, "5 centesimi": 5, "2 centesimi": 2, "un centesimo": 1}


def elenco(testo):
    """Whether the words are a list of coins."""
    return testo == "Nessuna moneta" or "moneta da" in testo or "monete da" in testo


def centesimi(elenco):
    """The worth of the coins listed, in cents."""
    if elenco == "Nessuna moneta":
        return 0
    totale = 0
    for parte in elenco.split(", "):
        m = re.fullmatch(r"([Uu]na moneta|2 monete) da (.+)", parte)
        if not m or m.group(2) not in VALORI:
            raise ValueError("not a coin list: " + elenco)
        totale += (2 if m.group(1) == "2 monete" else 1) * VALORI[m.group(2)]
    return totale


def importo(c):
    """The amount to type for c cents, with the keypad's comma."""
    euro, resto = divmod(c, 100)
    return str(euro) if resto == 0 else ("%d,%02d" % (euro, resto)).rstrip("0")


def segui(passi, detti, passo=50):
    """Plays the steps while AT-SPI delivers its events: each step yields
    (what is awaited, a test of it), tested every passo milliseconds until
    it holds, for 20 s at the most; a step that yields None waits for the
    next test's turn. Returns why the game failed, or None."""
    esito = {"errore": None}
    attesa = {"cosa": None, "prova": None, "dal": 0.0}

    def avanti():
        try:
            while True:
                if attesa["prova"] is not None:
                    if not attesa["prova"]():
                        if time.monotonic() - attesa["dal"] > 20:
                            raise RuntimeError("waited 20 s in vain for " + attesa["cosa"])
                        return True
                cosa, prova = next(passi) or (None, None)
                attesa.update(cosa=cosa, prova=prova, dal=time.monotonic())
                if cosa is None:
                    return True
        except StopIteration:
            pass
        except Exception as e:
            esito["errore"] = "%s; heard %s" % (e, detti)
        passi.close()
        pyatspi.Registry.stop()
        return False

    GLib.timeout_add(passo, avanti)
    pyatspi.Registry.start()
    return esito["errore"]
