// Whether the window system the toolkit would use can be reached at all,
// checked before the toolkit starts, which would otherwise abort. Only the
// environment and the X server's socket are looked at; opening the window,
// and every failure past the first connection, is the toolkit's.
#pragma once

#include <string>
#include <string_view>

namespace soldelle {

// Whether the environment names a display for the platform the toolkit
// would load (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY).
bool schermoDisponibile();

// The X display the toolkit is going to open (DISPLAY), when X is the only
// window system it can use; empty when it may use another.
std::string schermoX();

// Whether an X server takes connections at a display name such as ":0",
// "unix:1.0" or "host:10"; a name that is not in this form never does.
bool rispondeX(std::string_view schermo);

// What stops the window from opening, as one line for the user; empty when
// nothing seen does.
std::string ostacoloSchermo();

} // namespace soldelle
