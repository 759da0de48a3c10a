// The coin pictures as they are drawn in a slot at the design size on a
// screen of pixel ratio 1, compiled into the program: the build reads the
// GIF files and scales them to the slot as a label scales its picture
// (window/convertitore.cpp), so start-up loads no image plugin, decodes
// nothing and scales nothing. Which picture a slot shows at other sizes, and
// turning the pixels into a pixmap, are Form1's.
#pragma once

#include <cstdint>
#include <string_view>

namespace soldelle {

struct ImmaginePronta {
    std::string_view risorsa;   // the GIF's resource path, as the layout names it
    int larghezza, altezza;     // the GIF's own size
    int lato;                   // the side of the compiled pixels: the slot's, in device pixels
    const std::uint32_t *pixel; // lato × lato, row after row, QImage::Format_ARGB32_Premultiplied
};

// The compiled picture of that resource, or nullptr when none was compiled.
const ImmaginePronta *immaginePronta(std::string_view risorsa);

} // namespace soldelle
