// Whether the window system the toolkit is going to use can be reached at
// all, checked before the toolkit starts, which would otherwise abort. It
// reads the platform and the display from the same sources, in the same
// order, as the toolkit does (the -platform and -display options,
// QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE), and it
// judges only X and Wayland: for any other platform chosen it steps aside.
// For X it goes as far as the server's answer to a new connection (a
// refusal, the number of screens), within a time limit; opening the window,
// and every failure past that answer, is the toolkit's.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// A socket, closed when it goes.
class Presa {
public:
    Presa() = default;
    explicit Presa(int fd) : fd(fd) {}
    Presa(Presa &&altra) noexcept : fd(std::exchange(altra.fd, -1)) {}
    Presa &operator=(Presa &&altra) noexcept
    {
        std::swap(fd, altra.fd);
        return *this;
    }
    ~Presa();
    int descrittore() const { return fd; }

private:
    int fd = -1;
};

// What an X server said to a new connection at a display name such as ":0",
// "unix:1.0" or "tcp/host:10.1".
struct RispostaX {
    enum Esito {
        pronto,         // it accepted the connection, and has the screen asked for
        illeggibile,    // not a name the X libraries read
        assente,        // nothing takes connections there
        muto,           // no answer within the time limit
        chiuso,         // the connection ended before a whole answer
        rifiutato,      // it refused the client; dettaglio holds its reason
        senzaSchermo,   // no screen of that number; schermi holds how many it has
        nonGiudicabile, // its authorisation is of a kind this check cannot send
    };
    Esito esito = illeggibile;
    std::string dettaglio;
    int schermi = 0;
    // The connection, open when the server accepted it.
    Presa collegamento;
};

// Connects as the X libraries would (the same sockets, the authorisation
// they would pick from XAUTHORITY) and reads the server's answer, giving up
// once the limit has passed.
RispostaX provaX(std::string_view nome, std::chrono::milliseconds limite);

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
