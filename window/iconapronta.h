// The window's own icon, compiled into the program: the build reads the
// installed icon files at the sizes cmake/fatti.cmake gives the window
// (window/convertitore.cpp), so start-up loads no image plugin and decodes no
// PNG. Setting it on the window is Form1's.
#pragma once

#include <cstdint>
#include <span>

namespace soldelle {

struct IconaPronta {
    int lato;                   // square, in pixels
    const std::uint32_t *pixel; // lato × lato, row after row, QImage::Format_ARGB32_Premultiplied
};

// Smallest first, one for each size of the window's icon.
std::span<const IconaPronta> iconePronte();

} // namespace soldelle
