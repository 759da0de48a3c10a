// Whether the window system the toolkit is about to open answers at all,
// asked before the toolkit starts so that a failure ends in one line saying
// what failed rather than in the toolkit's abort. An X display is asked
// through libxcb, the library the toolkit connects with, so the display
// name, the authorisation and the screen are read exactly as it will read
// them; a Wayland compositor likewise through the Wayland library, for one
// round trip. Other platforms are
// not judged. How long it may take is the caller's (it can wait on a
// server, a name lookup or an authority file for ever), and so is opening
// the window.
#pragma once

#include "destinazione.h"

#include <memory>
#include <string>

struct xcb_connection_t;

namespace soldelle {

struct Scollega {
    void operator()(xcb_connection_t *collegamento) const;
};

// What stops the window from opening, as one line for the user; empty when
// nothing seen does. An X connection that was accepted is kept for the
// caller to hold until the toolkit has its own: an X server whose last
// client goes away resets itself, and turns away whoever connects meanwhile.
struct Esame {
    std::string ostacolo;
    std::unique_ptr<xcb_connection_t, Scollega> collegamento;
};
// Before each wait, inAttesa is told what the user is to read should it
// never end ("no answer from the X server at \":0\" named by DISPLAY..."),
// for the caller's deadline.
Esame esamina(const Destinazione &destinazione, void (*inAttesa)(const std::string &cosa));

} // namespace soldelle
