/*
 * Writes a palette picture through giflib in the order the format asks for: screen and palette,
 * transparency, image header, then the pixels a row at a time. Once the file is open, every path
 * runs through the closing at the end, and at most one message is printed.
 */
#include "gif.h"

#include <QFile>

#include <cstddef>
#include <cstdio>

namespace soldelle::disegno {

bool scriviGif(const QString &percorso, Indicizzata &immagine)
{
    int errore = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(percorso).constData(), false, &errore);
    if (!gif) {
        std::fprintf(stderr, "monete: %s: %s\n", qPrintable(percorso), GifErrorString(errore));
        return false;
    }
    // Transparency needs GIF89a; the sequential API would otherwise stamp 87a.
    EGifSetGifVersion(gif, true);

    bool riuscito = false;
    ColorMapObject *mappaColori = GifMakeMapObject(256, immagine.tavolozza.data());
    GraphicsControlBlock controllo{};
    controllo.DisposalMode = DISPOSAL_UNSPECIFIED;
    controllo.UserInputFlag = false;
    controllo.DelayTime = 0;
    controllo.TransparentColor = indiceTrasparente;
    GifByteType estensione[4];
    const auto lunghezza = EGifGCBToExtension(&controllo, estensione);

    // The chain stops at the first call that fails. The extension has to come before the image it
    // applies to.
    if (mappaColori &&
        EGifPutScreenDesc(gif, immagine.larghezza, immagine.altezza, 8, indiceTrasparente, mappaColori) ==
            GIF_OK &&
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(lunghezza), estensione) == GIF_OK &&
        EGifPutImageDesc(gif, 0, 0, immagine.larghezza, immagine.altezza, false, nullptr) == GIF_OK) {
        riuscito = true;
        // Row y starts at y times the width, so `indici` must hold width times height entries.
        for (int y = 0; y < immagine.altezza && riuscito; ++y)
            riuscito =
                EGifPutLine(gif, immagine.indici.data() + static_cast<std::ptrdiff_t>(y) * immagine.larghezza,
                            immagine.larghezza) == GIF_OK;
    }
    // Reported before closing, because EGifCloseFile releases `gif` and the error code with it.
    if (!riuscito)
        std::fprintf(stderr, "monete: %s: %s\n", qPrintable(percorso),
                     mappaColori ? GifErrorString(gif->Error) : "out of memory");
    GifFreeMapObject(mappaColori);
    // Closing still writes the end of the file, so it can fail after every row went well, and that
    // also makes the result false.
    if (EGifCloseFile(gif, &errore) != GIF_OK) {
        if (riuscito)
            std::fprintf(stderr, "monete: %s: %s\n", qPrintable(percorso), GifErrorString(errore));
        return false;
    }
    return riuscito;
}

} // namespace soldelle::disegno
