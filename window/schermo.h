// Whether the window system the toolkit is going to use can be reached at
// all, checked before the toolkit starts, which would otherwise abort. It
// reads the platform and the display from the same sources, in the same
// order, as the toolkit does (the -platform and -display options,
// QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE), and it
// judges only X and Wayland: for any other platform chosen it steps aside.
// For X it asks the server (serverx.h); for Wayland it connects to the
// compositor's socket. Opening the window, and every failure past that, is
// the toolkit's.
#pragma once

#include "serverx.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace soldelle {

// Where the toolkit is going to look for a window system.
struct Destinazione {
    // The platforms it tries, in order, each with its options ("xcb",
    // "offscreen:configfile=a.json").
    std::vector<std::string> piattaforme;
    // Where they were chosen, for the user: "-platform", "QT_QPA_PLATFORM",
    // or empty when the toolkit chose them itself.
    std::string origine;
    // The X display the xcb platform opens: from -display, else DISPLAY;
    // none when neither is set.
    std::optional<std::string> schermoX;
    bool schermoDaOpzione = false;
};

// From the program's arguments (left untouched) and the environment.
Destinazione destinazione(int argc, const char *const *argv);

// What stops the window from opening, as one line for the user; empty when
// nothing seen does, or when the platform is one this check does not judge.
// An X connection that was accepted is kept for the caller to hold until
// the toolkit has its own: an X server whose last client goes away resets
// itself, and turns away whoever connects meanwhile.
struct Esame {
    std::string ostacolo;
    Presa collegamento;
};
Esame esamina(const Destinazione &destinazione, std::chrono::milliseconds limite);

} // namespace soldelle
