#include "schermo.h"

#include <cstdlib>
#include <string_view>

namespace soldelle {

namespace {
bool impostata(const char *variabile)
{
    const char *valore = std::getenv(variabile);
    return valore && *valore;
}
} // namespace

bool schermoDisponibile()
{
    const char *piattaforma = std::getenv("QT_QPA_PLATFORM");
    const std::string_view scelta = piattaforma ? piattaforma : "";
    if (scelta.starts_with("xcb"))
        return impostata("DISPLAY");
    if (scelta.starts_with("wayland"))
        return impostata("WAYLAND_DISPLAY");
    // Another platform chosen on purpose (offscreen, vnc, eglfs…) needs no
    // display; left alone, the toolkit picks X or Wayland.
    return !scelta.empty() || impostata("DISPLAY") || impostata("WAYLAND_DISPLAY");
}

} // namespace soldelle
