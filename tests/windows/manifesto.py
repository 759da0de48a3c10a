#!/usr/bin/env python3
"""Prints what a Windows program's application manifest asks of Windows,
read back out of the built file: the manifest Windows itself reads (the
RT_MANIFEST resource with id 1), one setting a line, for the tests to compare.

    manifesto.py WINDRES PROGRAM.EXE

    executionLevel asInvoker
    supportedOS {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}
    dpiAware true
    ...

Exits with status 1, saying why, when the program has no such manifest.
"""
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

RT_MANIFEST = 24
CREATEPROCESS_MANIFEST_RESOURCE_ID = 1


def risorse(dati):
    """The resources of a .res file, as ((type, name), data)."""
    posizione = 0
    while posizione + 8 <= len(dati):
        lunghezza, testata = struct.unpack_from("<II", dati, posizione)
        campi = posizione + 8

        def identificativo(p):
            # A number (0xFFFF then the number) or a NUL-ended UTF-16 name.
            if struct.unpack_from("<H", dati, p)[0] == 0xFFFF:
                return struct.unpack_from("<H", dati, p + 2)[0], p + 4
            fine = p
            while struct.unpack_from("<H", dati, fine)[0] != 0:
                fine += 2
            return dati[p:fine].decode("utf-16-le"), fine + 2

        tipo, p = identificativo(campi)
        nome, _ = identificativo(p)
        inizio = posizione + testata
        yield (tipo, nome), dati[inizio : inizio + lunghezza]
        # Each header and each data block starts on a four-byte boundary.
        posizione = (inizio + lunghezza + 3) & ~3


def main(windres, programma):
    with tempfile.TemporaryDirectory() as cartella:
        res = os.path.join(cartella, "risorse.res")
        subprocess.run([windres, "-J", "coff", "-i", programma, "-O", "res", "-o", res], check=True)
        with open(res, "rb") as f:
            tutte = dict(risorse(f.read()))
    dati = tutte.get((RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID))
    if dati is None:
        sys.exit(f"manifesto.py: {programma} has no application manifest")
    radice = ET.fromstring(dati)
    # Settings by their element's local name, whatever the namespace
    # (each Windows version added its own).
    for elemento in radice.iter():
        nome = elemento.tag.rsplit("}", 1)[-1]
        if nome == "requestedExecutionLevel":
            print("executionLevel", elemento.get("level"))
        elif nome == "supportedOS":
            print("supportedOS", elemento.get("Id"))
        elif nome in ("dpiAware", "dpiAwareness", "activeCodePage"):
            print(nome, (elemento.text or "").strip())


if __name__ == "__main__":
    main(*sys.argv[1:])
