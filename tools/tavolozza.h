// A coin's picture reduced to a GIF's palette: the coin flattened on the window's grey, its
// colours by median cut and k-means, and what it barely covers made transparent. Writing
// the file is left to gif.h.
#pragma once

#include "gif.h"

#include <QImage>

namespace soldelle::disegno {

// The coin on the window's grey, reduced to the palette; what the coin barely covers
// becomes the transparent index.
Indicizzata quantizza(const QImage &immagine);

} // namespace soldelle::disegno
