// A picture of at most 256 colours as giflib writes it, and its writing to a GIF89a file
// with one transparent index. Choosing the palette and the indices is left to tavolozza.h.
#pragma once

#include <QString>

#include <gif_lib.h>

#include <array>
#include <vector>

namespace soldelle::disegno {

// The palette entry left for what the coin does not cover.
inline constexpr int indiceTrasparente = 255;

// A GIF image: the palette and one index a pixel, row after row.
struct Indicizzata {
    int larghezza = 0;
    int altezza = 0;
    std::array<GifColorType, 256> tavolozza{};
    std::vector<GifPixelType> indici;
};

// Says on standard error why a file could not be written.
bool scriviGif(const QString &percorso, Indicizzata &immagine);

} // namespace soldelle::disegno
