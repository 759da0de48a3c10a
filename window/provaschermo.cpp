#include "provaschermo.h"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>
#include <utility>

namespace soldelle {

void Scollega::operator()(xcb_connection_t *collegamento) const
{
    xcb_disconnect(collegamento);
}

namespace {

// libxcb writes a refusing server's reason to standard error itself; caught
// in a pipe for the one line instead, up to what the pipe holds (a longer
// reason is cut, never waited on).
class Cattura {
public:
    Cattura()
    {
        int estremi[2];
        if (::pipe2(estremi, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        lettura = estremi[0];
        salvato = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (salvato < 0 || ::dup2(estremi[1], STDERR_FILENO) < 0) {
            ::close(salvato);
            salvato = -1;
        }
        ::close(estremi[1]);
    }
    Cattura(const Cattura &) = delete;
    Cattura &operator=(const Cattura &) = delete;
    ~Cattura() { fine(); }

    std::string fine()
    {
        if (salvato >= 0) {
            ::dup2(salvato, STDERR_FILENO);
            ::close(std::exchange(salvato, -1));
        }
        std::string testo;
        char pezzo[512];
        for (ssize_t n; lettura >= 0 && (n = ::read(lettura, pezzo, sizeof pezzo)) > 0;)
            testo.append(pezzo, std::size_t(n));
        if (lettura >= 0)
            ::close(std::exchange(lettura, -1));
        return testo;
    }

private:
    int lettura = -1;
    int salvato = -1;
};

// Why the X display cannot be used, or empty when it can, with the
// connection then open.
std::string ostacoloX(const Destinazione &destinazione, Esame &esame, void (*inAttesa)(const std::string &))
{
    if (!destinazione.schermoX)
        return "no display: set DISPLAY (X11) or WAYLAND_DISPLAY to the display to open the window on";
    const std::string &nome = *destinazione.schermoX;
    const std::string fonte = destinazione.schermoDaOpzione ? "-display" : "DISPLAY";
    const std::string schermo = "the X display \"" + nome + "\" named by " + fonte;
    // Reading the authority file can block too (a pipe, a device).
    inAttesa("no answer from the X server at \"" + nome + "\" named by " + fonte +
             ", or from its authority file (XAUTHORITY),");
    Cattura cattura;
    int numero = 0; // asked for, so that libxcb checks the server has that screen
    std::unique_ptr<xcb_connection_t, Scollega> collegamento(xcb_connect(nome.c_str(), &numero));
    auto motivo = cattura.fine();
    switch (xcb_connection_has_error(collegamento.get())) {
    case 0: esame.collegamento = std::move(collegamento); return {};
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "cannot open " + schermo + ": a display name has the form [host]:number[.screen]";
    case XCB_CONN_CLOSED_INVALID_SCREEN: {
        // How many there are, from the same display without the screen asked for.
        const auto punto = nome.find('.', nome.rfind(':'));
        collegamento.reset(xcb_connect(nome.substr(0, punto).c_str(), nullptr));
        if (xcb_connection_has_error(collegamento.get()))
            return "cannot open " + schermo + ": the X server has no such screen";
        const int schermi = xcb_setup_roots_length(xcb_get_setup(collegamento.get()));
        return "cannot open " + schermo + ": the X server has " + std::to_string(schermi) +
               (schermi == 1 ? " screen" : " screens") + ", numbered from 0";
    }
    default: break;
    }
    // A reason is a refusal's; without one, nothing answered as an X server.
    motivo.erase(motivo.find_last_not_of(std::string_view("\n\r\0 ", 4)) + 1);
    if (motivo.empty())
        return "cannot open " + schermo + ": no X server answers there";
    return "the X server at \"" + nome + "\" named by " + fonte + " refused this program (\"" +
           motivo.substr(0, 200) +
           "\"): XAUTHORITY must name that display's authority file (after sudo or su it may name another "
           "user's, or none), or the server must let this user in (xhost)";
}

// Through the Wayland library, as the toolkit connects (WAYLAND_SOCKET,
// WAYLAND_DISPLAY, XDG_RUNTIME_DIR), and one round trip: a socket that
// closes at once, or one that is not a compositor's, fails here, where the
// toolkit's Wayland platform would end the program with nothing said. Only
// a compositor not there at all lets the toolkit try its next platform:
// fatale tells the rest.
std::string ostacoloWayland(void (*inAttesa)(const std::string &), bool &fatale)
{
    // For the user only: where the library looks.
    const char *nome = std::getenv("WAYLAND_DISPLAY");
    const char *cartella = std::getenv("XDG_RUNTIME_DIR");
    std::string presa = nome && *nome ? nome : "wayland-0";
    if (presa.front() != '/')
        presa = cartella && *cartella ? std::string(cartella) + "/" + presa : std::string();
    if (std::getenv("WAYLAND_SOCKET"))
        presa = "WAYLAND_SOCKET";
    const std::string compositore = "the Wayland compositor at \"" + presa + "\"";
    inAttesa("no answer from " + compositore);
    Cattura cattura; // the library's own complaints
    wl_display *schermo = wl_display_connect(nullptr);
    if (!schermo)
        return presa.empty() ? "no Wayland display: XDG_RUNTIME_DIR is not set"
                             : "no Wayland compositor answers at \"" + presa + "\"";
    const bool risponde = wl_display_roundtrip(schermo) >= 0;
    wl_display_disconnect(schermo);
    fatale = !risponde;
    return risponde ? std::string() : compositore + " closed the connection, or is not one";
}

} // namespace

Esame esamina(const Destinazione &destinazione, void (*inAttesa)(const std::string &))
{
    // The toolkit tries the platforms in turn and takes the first that
    // starts: the window opens unless every one of them fails.
    Esame esame;
    for (const auto &piattaforma : destinazione.piattaforme) {
        const auto nome = nomePiattaforma(piattaforma);
        std::string motivo;
        bool fatale = false;
        if (nome == "xcb")
            motivo = ostacoloX(destinazione, esame, inAttesa);
        else if (nome.starts_with("wayland"))
            motivo = ostacoloWayland(inAttesa, fatale);
        else
            return {};
        if (motivo.empty())
            return {std::string(), std::move(esame.collegamento)};
        if (fatale)
            return {motivo, nullptr};
        esame.ostacolo += (esame.ostacolo.empty() ? "" : "; ") + motivo;
    }
    return esame;
}

} // namespace soldelle
