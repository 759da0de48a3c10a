// Where the toolkit is going to look for a window system: the platforms it
// tries, in order, and the X display its X platform opens, read from the
// program's options and the environment in the order the toolkit reads them
// (-platform, QT_QPA_PLATFORM, its own choice from WAYLAND_DISPLAY and
// XDG_SESSION_TYPE; -display, DISPLAY). It reads and reaches nothing else:
// whether the window system answers is provaschermo's, and the toolkit reads
// all of it again for itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace soldelle {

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

// A platform's name without its options: "offscreen" for
// "offscreen:configfile=a.json".
std::string nomePiattaforma(const std::string &piattaforma);

// The platforms for the user: "\"wayland\", \"xcb\" (from QT_QPA_PLATFORM)".
std::string elenco(const Destinazione &destinazione);

} // namespace soldelle
