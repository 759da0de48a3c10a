#!/usr/bin/env python3
"""Packs the application icon's PNGs into one Windows .ico file.

Windows (since Vista) reads PNG data inside an .ico directly, so the pictures
go in as they are, sharp at every size the icon has been drawn at.

    icona.py OUT.ico ICON.png...
"""
import struct
import sys


def lato(png):
    # Width and height are the first fields of the IHDR chunk.
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    larghezza, altezza = struct.unpack(">II", png[16:24])
    if larghezza != altezza or not 1 <= larghezza <= 256:
        raise ValueError(f"not a square of at most 256 pixels: {larghezza}x{altezza}")
    return larghezza


def main(uscita, *ingressi):
    immagini = []
    for percorso in ingressi:
        with open(percorso, "rb") as f:
            dati = f.read()
        try:
            immagini.append((lato(dati), dati))
        except ValueError as e:
            sys.exit(f"icona.py: {percorso}: {e}")
    immagini.sort(key=lambda i: i[0])
    testa = struct.pack("<HHH", 0, 1, len(immagini))
    voci = b""
    posizione = len(testa) + 16 * len(immagini)
    for l, dati in immagini:
        # A side of 256 is written as 0; 32 bits per pixel, one plane.
        voci += struct.pack("<BBBBHHII", l % 256, l % 256, 0, 0, 1, 32, len(dati), posizione)
        posizione += len(dati)
    with open(uscita, "wb") as f:
        f.write(testa + voci + b"".join(d for _, d in immagini))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
