// The coin pictures a window shows: for a slot of a given side in device
// pixels, the compiled pixels of the coin's GIF, the GIF itself or one of its
// larger drawings, each made into a pixmap the first time it is needed and
// kept. Which slot shows which coin is the layout's.
#pragma once

#include <QPixmap>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

namespace soldelle {

// Pixels compiled into the program, lato × lato, row after row, in
// QImage::Format_ARGB32_Premultiplied (the coins' and the icon's), as a
// pixmap.
QPixmap figuraPronta(const std::uint32_t *pixel, int lato);

class Figure {
public:
    // The picture of the coin at place posto of the coin table (0 is
    // 2 euro), for a slot lato device pixels wide.
    QPixmap perMoneta(std::size_t posto, int lato);

private:
    // By resource, and whether made from the compiled pixels, which come
    // at one side only.
    std::map<std::pair<std::string_view, bool>, QPixmap> figure;
};

} // namespace soldelle
