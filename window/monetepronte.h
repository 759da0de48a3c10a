// The coin pictures as premultiplied ARGB pixels compiled into the program:
// the build converts them from the GIF files (window/convertitore.cpp), so
// start-up loads no image plugin and decodes nothing. Which picture a slot
// shows, and turning the pixels into a pixmap, are Form1's.
#pragma once

#include <cstdint>
#include <string_view>

namespace soldelle {

struct ImmaginePronta {
    std::string_view risorsa; // the GIF's resource path, as the layout names it
    int larghezza, altezza;
    const std::uint32_t *pixel; // row after row, QImage::Format_ARGB32_Premultiplied
};

// The converted picture of that resource, or nullptr when none was converted.
const ImmaginePronta *immaginePronta(std::string_view risorsa);

} // namespace soldelle
