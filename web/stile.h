// The page's style that the layout table gives: each control's place, size
// and font in proportion to the window, lying as the desktop window has it,
// upright and lying wide (the table's second and third arrangements), the
// window's own proportions, and the coin pictures. The rest of the look is
// soldelle.css; putting both in the page is guscio's.
#pragma once

#include <string>
#include <vector>

namespace soldelle::pagina {

// figure: the coin pictures as WebP in base64, 2 euro first.
std::string stile(const std::vector<std::string> &figure);

} // namespace soldelle::pagina
