#include "schermo.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace soldelle {

namespace {

std::string_view variabile(const char *nome)
{
    const char *valore = std::getenv(nome);
    return valore ? valore : "";
}

bool impostata(const char *nome)
{
    return !variabile(nome).empty();
}

// Connects and hangs up at once: an X server that accepts is there.
bool accetta(int dominio, const sockaddr *indirizzo, socklen_t lunghezza)
{
    const int presa = ::socket(dominio, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (presa < 0)
        return false;
    const bool riuscito = ::connect(presa, indirizzo, lunghezza) == 0;
    ::close(presa);
    return riuscito;
}

// As the X libraries do on Linux: the abstract socket first, then the file.
bool rispondeLocale(int numero)
{
    const std::string percorso = "/tmp/.X11-unix/X" + std::to_string(numero);
    for (const bool astratto : {true, false}) {
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        const std::size_t inizio = astratto ? 1 : 0; // an abstract name starts with a zero byte
        std::memcpy(indirizzo.sun_path + inizio, percorso.data(), percorso.size());
        const auto lunghezza = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + inizio +
                                                      percorso.size() + (astratto ? 0 : 1));
        if (accetta(AF_UNIX, reinterpret_cast<const sockaddr *>(&indirizzo), lunghezza))
            return true;
    }
    return false;
}

bool rispondeRete(const std::string &host, int numero)
{
    addrinfo richiesta{};
    richiesta.ai_socktype = SOCK_STREAM;
    addrinfo *trovati = nullptr;
    const std::string porta = std::to_string(6000 + numero);
    if (::getaddrinfo(host.c_str(), porta.c_str(), &richiesta, &trovati) != 0)
        return false;
    bool riuscito = false;
    for (const addrinfo *a = trovati; a && !riuscito; a = a->ai_next)
        riuscito = accetta(a->ai_family, a->ai_addr, a->ai_addrlen);
    ::freeaddrinfo(trovati);
    return riuscito;
}

} // namespace

bool schermoDisponibile()
{
    const std::string_view scelta = variabile("QT_QPA_PLATFORM");
    if (scelta.starts_with("xcb"))
        return impostata("DISPLAY");
    if (scelta.starts_with("wayland"))
        return impostata("WAYLAND_DISPLAY");
    // Another platform chosen on purpose (offscreen, vnc, eglfs…) needs no
    // display; left alone, the toolkit picks X or Wayland.
    return !scelta.empty() || impostata("DISPLAY") || impostata("WAYLAND_DISPLAY");
}

std::string schermoX()
{
    // Left alone with a Wayland display named, the toolkit may well take
    // Wayland: the X display is then not for this check to judge.
    const std::string_view scelta = variabile("QT_QPA_PLATFORM");
    const bool soloX = scelta.starts_with("xcb") || (scelta.empty() && !impostata("WAYLAND_DISPLAY"));
    return soloX ? std::string(variabile("DISPLAY")) : std::string();
}

bool rispondeX(std::string_view schermo)
{
    // [protocol/][host]:number[.screen], read as the X libraries read it; a
    // name they cannot read opens nothing either.
    std::string_view protocollo;
    if (const auto barra = schermo.find('/'); barra != std::string_view::npos) {
        protocollo = schermo.substr(0, barra);
        schermo.remove_prefix(barra + 1);
    }
    const bool rete = protocollo == "tcp" || protocollo == "inet" || protocollo == "inet6";
    if (!rete && !protocollo.empty() && protocollo != "unix")
        return false;
    const auto duePunti = schermo.rfind(':');
    if (duePunti == std::string_view::npos)
        return false;
    const std::string host(schermo.substr(0, duePunti));
    const std::string_view resto = schermo.substr(duePunti + 1);
    int numero = -1;
    const auto [fine, errore] = std::from_chars(resto.data(), resto.data() + resto.size(), numero);
    const bool schermoDopo = fine != resto.data() + resto.size() && *fine == '.';
    if (errore != std::errc() || numero < 0 || (fine != resto.data() + resto.size() && !schermoDopo) ||
        host.ends_with(':')) // "host::n" is DECnet, which Linux lacks
        return false;
    if (!rete && (host.empty() || host == "unix"))
        return rispondeLocale(numero);
    return rispondeRete(host.empty() ? std::string("localhost") : host, numero);
}

std::string ostacoloSchermo()
{
    if (!schermoDisponibile())
        return "no display: set DISPLAY (X11) or WAYLAND_DISPLAY to the display to open the window on";
    if (const auto x = schermoX(); !x.empty() && !rispondeX(x))
        return "cannot open the X display \"" + x + "\" named by DISPLAY: no X server answers there";
    return {};
}

} // namespace soldelle
