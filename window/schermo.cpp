#include "schermo.h"

#include <X11/Xauth.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace soldelle {

Presa::~Presa()
{
    if (fd >= 0)
        ::close(fd);
}

namespace {

using Orologio = std::chrono::steady_clock;

std::optional<std::string_view> variabile(const char *nome)
{
    const char *valore = std::getenv(nome);
    if (!valore)
        return std::nullopt;
    return std::string_view(valore);
}

std::string_view base(std::string_view piattaforma)
{
    return piattaforma.substr(0, piattaforma.find(':'));
}

int millisecondiRimasti(Orologio::time_point scadenza)
{
    const auto resto = std::chrono::ceil<std::chrono::milliseconds>(scadenza - Orologio::now()).count();
    return resto > 0 ? static_cast<int>(resto) : 0;
}

// Waits for the socket to be ready for the events asked for; false once
// the time is up.
bool attendi(int fd, short eventi, Orologio::time_point scadenza)
{
    for (;;) {
        pollfd attesa{fd, eventi, 0};
        const int pronti = ::poll(&attesa, 1, millisecondiRimasti(scadenza));
        if (pronti > 0)
            return true;
        if (pronti == 0 || errno != EINTR)
            return false;
    }
}

RispostaX risposta(RispostaX::Esito esito, std::string dettaglio = {}, int schermi = 0)
{
    RispostaX r;
    r.esito = esito;
    r.dettaglio = std::move(dettaglio);
    r.schermi = schermi;
    return r;
}

enum class Collegamento { fatto, assente, scaduto };

// A non-blocking connect that gives up at the deadline. A local socket whose
// queue is full refuses with EAGAIN at once, where a blocking one would
// wait: that is tried again until the deadline.
Collegamento collega(int fd, const sockaddr *indirizzo, socklen_t lunghezza, Orologio::time_point scadenza)
{
    for (;;) {
        if (::connect(fd, indirizzo, lunghezza) == 0)
            return Collegamento::fatto;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN) {
            if (Orologio::now() >= scadenza)
                return Collegamento::scaduto;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (errno != EINPROGRESS)
            return Collegamento::assente;
        if (!attendi(fd, POLLOUT, scadenza))
            return Collegamento::scaduto;
        int errore = 0;
        socklen_t misura = sizeof errore;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &errore, &misura) != 0 || errore != 0)
            return Collegamento::assente;
        return Collegamento::fatto;
    }
}

int nuovaPresa(int dominio)
{
    return ::socket(dominio, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// As the X libraries do on Linux: the abstract socket first, and the file
// only when nothing listens on the abstract one.
std::pair<int, Collegamento> apriLocale(int numero, Orologio::time_point scadenza)
{
    const std::string percorso = "/tmp/.X11-unix/X" + std::to_string(numero);
    for (const bool astratto : {true, false}) {
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        const std::size_t inizio = astratto ? 1 : 0; // an abstract name starts with a zero byte
        std::memcpy(indirizzo.sun_path + inizio, percorso.data(), percorso.size());
        const auto lunghezza = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + inizio +
                                                      percorso.size() + (astratto ? 0 : 1));
        const int fd = nuovaPresa(AF_UNIX);
        if (fd < 0)
            return {-1, Collegamento::assente};
        errno = 0;
        const auto esito = collega(fd, reinterpret_cast<const sockaddr *>(&indirizzo), lunghezza, scadenza);
        if (esito == Collegamento::fatto)
            return {fd, esito};
        const int errore = errno;
        ::close(fd);
        if (esito == Collegamento::scaduto || (errore != ENOENT && errore != ECONNREFUSED))
            return {-1, esito};
    }
    return {-1, Collegamento::assente};
}

std::pair<int, Collegamento> apriRete(const std::string &host, std::string_view protocollo, int numero,
                                      Orologio::time_point scadenza)
{
    addrinfo richiesta{};
    richiesta.ai_socktype = SOCK_STREAM;
    richiesta.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    richiesta.ai_family = protocollo == "inet" ? AF_INET : protocollo == "inet6" ? AF_INET6 : AF_UNSPEC;
    addrinfo *trovati = nullptr;
    const std::string porta = std::to_string(6000 + numero);
    if (::getaddrinfo(host.c_str(), porta.c_str(), &richiesta, &trovati) != 0)
        return {-1, Collegamento::assente};
    std::pair<int, Collegamento> esito{-1, Collegamento::assente};
    for (const addrinfo *a = trovati; a && esito.first < 0 && esito.second != Collegamento::scaduto;
         a = a->ai_next) {
        const int fd = nuovaPresa(a->ai_family);
        if (fd < 0)
            continue;
        esito.second = collega(fd, a->ai_addr, a->ai_addrlen, scadenza);
        if (esito.second == Collegamento::fatto) {
            esito.first = fd;
            const int si = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &si, sizeof si);
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(trovati);
    return esito;
}

// The authorisation the X libraries would send on this connection: the
// best entry of the authority file for the peer's address and the display
// number, a loopback or local peer standing for this host by name.
struct Autorizzazione {
    std::string nome;
    std::string dati;
};

// The address families of the X protocol, which the authority file uses.
constexpr unsigned short famigliaInternet = 0;
constexpr unsigned short famigliaInternet6 = 6;

std::optional<Autorizzazione> autorizzazione(int fd, int numero)
{
    sockaddr_storage pari{};
    socklen_t misura = sizeof pari;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&pari), &misura) != 0)
        return std::nullopt;
    unsigned short famiglia = FamilyLocal;
    const char *indirizzo = nullptr;
    std::size_t lunghezza = 0;
    if (pari.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(pari).sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            indirizzo = reinterpret_cast<const char *>(&v6) + 12;
            lunghezza = 4;
            in_addr_t v4;
            std::memcpy(&v4, indirizzo, 4);
            if (v4 != htonl(INADDR_LOOPBACK))
                famiglia = famigliaInternet;
        } else if (!IN6_IS_ADDR_LOOPBACK(&v6)) {
            famiglia = famigliaInternet6;
            indirizzo = reinterpret_cast<const char *>(&v6);
            lunghezza = sizeof v6;
        }
    } else if (pari.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(pari).sin_addr;
        if (v4.s_addr != htonl(INADDR_LOOPBACK)) {
            famiglia = famigliaInternet;
            indirizzo = reinterpret_cast<const char *>(&v4);
            lunghezza = sizeof v4;
        }
    }
    std::array<char, 256> nomeHost{};
    if (famiglia == FamilyLocal) {
        if (::gethostname(nomeHost.data(), nomeHost.size() - 1) != 0)
            return std::nullopt;
        indirizzo = nomeHost.data();
        lunghezza = std::strlen(nomeHost.data());
    }
    const std::string schermo = std::to_string(numero);
    // The kinds the X libraries ask for, in their order.
    std::array<char *, 2> tipi{const_cast<char *>("XDM-AUTHORIZATION-1"),
                               const_cast<char *>("MIT-MAGIC-COOKIE-1")};
    std::array<int, 2> lunghezzeTipi{19, 18};
    Xauth *voce = ::XauGetBestAuthByAddr(famiglia, static_cast<unsigned short>(lunghezza), indirizzo,
                                         static_cast<unsigned short>(schermo.size()), schermo.c_str(),
                                         static_cast<int>(tipi.size()), tipi.data(), lunghezzeTipi.data());
    if (!voce)
        return Autorizzazione{};
    Autorizzazione trovata{std::string(voce->name, voce->name_length),
                           std::string(voce->data, voce->data_length)};
    ::XauDisposeAuth(voce);
    return trovata;
}

bool scriviTutto(int fd, const std::string &dati, Orologio::time_point scadenza)
{
    std::size_t scritti = 0;
    while (scritti < dati.size()) {
        const auto n = ::send(fd, dati.data() + scritti, dati.size() - scritti, MSG_NOSIGNAL);
        if (n > 0) {
            scritti += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!attendi(fd, POLLOUT, scadenza))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

enum class Lettura { fatta, scaduta, chiusa };

Lettura leggiTutto(int fd, unsigned char *dove, std::size_t quanti, Orologio::time_point scadenza)
{
    std::size_t letti = 0;
    while (letti < quanti) {
        const auto n = ::recv(fd, dove + letti, quanti - letti, 0);
        if (n > 0) {
            letti += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!attendi(fd, POLLIN, scadenza))
                return Lettura::scaduta;
        } else {
            return Lettura::chiusa;
        }
    }
    return Lettura::fatta;
}

void aggiungi16(std::string &dati, std::size_t valore)
{
    dati += static_cast<char>(valore & 0xff); // little-endian, as the first byte announces
    dati += static_cast<char>((valore >> 8) & 0xff);
}

void aggiungiAllineato(std::string &dati, const std::string &campo)
{
    dati += campo;
    dati.append((4 - campo.size() % 4) % 4, '\0');
}

unsigned int leggi16(const unsigned char *dati)
{
    return dati[0] | (static_cast<unsigned int>(dati[1]) << 8);
}

// The connection set-up of the X protocol, version 11.0: the request with
// the authorisation, then the server's answer, judged but not kept.
RispostaX saluta(int fd, int numero, int schermo, Orologio::time_point scadenza)
{
    const auto chiave = autorizzazione(fd, numero);
    if (chiave && chiave->nome == "XDM-AUTHORIZATION-1")
        return risposta(RispostaX::nonGiudicabile, chiave->nome);
    const Autorizzazione vuota;
    const Autorizzazione &usata = chiave ? *chiave : vuota;
    std::string richiesta = {'l', '\0', 11, 0, 0, 0};
    aggiungi16(richiesta, usata.nome.size());
    aggiungi16(richiesta, usata.dati.size());
    richiesta.append(2, '\0');
    aggiungiAllineato(richiesta, usata.nome);
    aggiungiAllineato(richiesta, usata.dati);
    if (!scriviTutto(fd, richiesta, scadenza))
        return risposta(RispostaX::chiuso);

    std::array<unsigned char, 8> testa{};
    auto letto = leggiTutto(fd, testa.data(), testa.size(), scadenza);
    if (letto == Lettura::fatta && testa[0] > 2)
        return risposta(RispostaX::chiuso); // not an X server's answer
    std::string resto;
    if (letto == Lettura::fatta) {
        resto.resize(std::size_t(leggi16(&testa[6])) * 4);
        letto = leggiTutto(fd, reinterpret_cast<unsigned char *>(resto.data()), resto.size(), scadenza);
    }
    if (letto != Lettura::fatta)
        return risposta(letto == Lettura::scaduta ? RispostaX::muto : RispostaX::chiuso);
    // A reason is text, often with a final line break; from a server that
    // may be anyone's, it reaches the terminal only as printable characters,
    // and not at any length.
    const auto motivo = [&resto](std::size_t lunghezza) {
        auto testo = resto.substr(0, std::min({lunghezza, resto.size(), std::size_t(200)}));
        testo.erase(testo.find_last_not_of(std::string_view("\n\r\0 ", 4)) + 1);
        for (char &c : testo)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = '?';
        return testo;
    };
    switch (testa[0]) {
    case 0: // failed, with a reason of the length in the second byte
        return risposta(RispostaX::rifiutato, motivo(testa[1]));
    case 2: // more authentication asked for, with the reason as the rest
        return risposta(RispostaX::rifiutato, motivo(resto.size()));
    default: break;
    }
    // Success: the number of screens sits 20 bytes into the data.
    constexpr std::size_t postoSchermi = 20;
    if (resto.size() <= postoSchermi)
        return risposta(RispostaX::chiuso);
    const int schermi = static_cast<unsigned char>(resto[postoSchermi]);
    if (schermo >= schermi)
        return risposta(RispostaX::senzaSchermo, {}, schermi);
    return risposta(RispostaX::pronto, {}, schermi);
}

// "wayland-0" under XDG_RUNTIME_DIR, or a path, as the Wayland library
// reads WAYLAND_DISPLAY; empty when it cannot be formed.
std::string presaWayland()
{
    const std::string nome(variabile("WAYLAND_DISPLAY").value_or("wayland-0"));
    if (nome.starts_with('/'))
        return nome;
    const auto cartella = variabile("XDG_RUNTIME_DIR");
    if (!cartella || cartella->empty())
        return {};
    return std::string(*cartella) + "/" + nome;
}

bool rispondeWayland(const std::string &percorso, Orologio::time_point scadenza)
{
    sockaddr_un indirizzo{};
    if (percorso.empty() || percorso.size() >= sizeof indirizzo.sun_path)
        return false;
    indirizzo.sun_family = AF_UNIX;
    std::memcpy(indirizzo.sun_path, percorso.data(), percorso.size());
    const Presa presa(nuovaPresa(AF_UNIX));
    return presa.descrittore() >= 0 &&
           collega(presa.descrittore(), reinterpret_cast<const sockaddr *>(&indirizzo), sizeof indirizzo,
                   scadenza) == Collegamento::fatto;
}

std::string secondi(std::chrono::milliseconds durata)
{
    const auto decimi = (durata.count() + 50) / 100;
    return std::to_string(decimi / 10) + (decimi % 10 ? "." + std::to_string(decimi % 10) : "") + " s";
}

// Why the X display cannot be used, or empty when it can (or cannot be
// judged), with the connection then open.
std::string ostacoloX(const Destinazione &destinazione, std::chrono::milliseconds limite, Presa &collegamento)
{
    if (!destinazione.schermoX)
        return "no display: set DISPLAY (X11) or WAYLAND_DISPLAY to the display to open the window on";
    const std::string &nome = *destinazione.schermoX;
    const std::string fonte = destinazione.schermoDaOpzione ? "-display" : "DISPLAY";
    const std::string schermo = "the X display \"" + nome + "\" named by " + fonte;
    auto detto = provaX(nome, limite);
    switch (detto.esito) {
    case RispostaX::pronto:
    case RispostaX::nonGiudicabile: collegamento = std::move(detto.collegamento); return {};
    case RispostaX::illeggibile:
        return "cannot open " + schermo + ": a display name has the form [host]:number[.screen]";
    case RispostaX::assente: return "cannot open " + schermo + ": no X server answers there";
    case RispostaX::muto:
        return "cannot open " + schermo + ": the X server did not answer within " + secondi(limite);
    case RispostaX::chiuso:
        return "cannot open " + schermo + ": the connection closed before the X server answered";
    case RispostaX::rifiutato:
        return "the X server at \"" + nome + "\" named by " + fonte + " refused this program (\"" +
               detto.dettaglio +
               "\"): XAUTHORITY must name that display's authority file (after sudo or su it may "
               "name another user's, or none), or the server must let this user in (xhost)";
    case RispostaX::senzaSchermo:
        return "cannot open " + schermo + ": the X server has " + std::to_string(detto.schermi) +
               (detto.schermi == 1 ? " screen" : " screens") + ", numbered from 0";
    }
    return {};
}

} // namespace

Destinazione destinazione(int argc, const char *const *argv)
{
    // The toolkit's own choice when nothing is asked for: X where DISPLAY is
    // set, Wayland first in a Wayland session, X as the last resort.
    Destinazione scelta;
    const bool wayland = variabile("WAYLAND_DISPLAY") || variabile("XDG_SESSION_TYPE") == "wayland";
    std::string nomi = wayland ? "wayland;xcb" : "xcb";
    if (const auto qpa = variabile("QT_QPA_PLATFORM"); qpa && !qpa->empty()) {
        nomi = *qpa;
        scelta.origine = "QT_QPA_PLATFORM";
    }

    // The options the toolkit takes out of the arguments before the
    // platform sees the rest, each with its value; "--x" is read as "-x".
    // The X-style names of three of them count only while X comes first.
    std::vector<std::string_view> resto;
    for (int i = 1; i < argc; ++i) {
        std::string_view opzione = argv[i] ? argv[i] : "";
        if (!opzione.starts_with('-')) {
            resto.push_back(opzione);
            continue;
        }
        if (opzione.starts_with("--"))
            opzione.remove_prefix(1);
        const bool conX = nomi.starts_with("xcb");
        const bool conValore =
            opzione == "-platformpluginpath" || opzione == "-platformtheme" ||
            opzione == "-qwindowgeometry" || opzione == "-qwindowtitle" || opzione == "-qwindowicon" ||
            (conX && (opzione == "-geometry" || opzione == "-title" || opzione == "-icon"));
        if (opzione == "-platform") {
            if (++i < argc) {
                nomi = argv[i];
                scelta.origine = "-platform";
            }
        } else if (conValore) {
            ++i;
        } else {
            resto.push_back(argv[i]);
        }
    }
    for (std::size_t inizio = 0; inizio <= nomi.size();) {
        const auto fine = std::min(nomi.find(';', inizio), nomi.size());
        scelta.piattaforme.push_back(nomi.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }

    // The xcb platform's own option, the last one given; an empty name
    // leaves it to DISPLAY.
    std::string_view daOpzione;
    for (std::size_t i = 0; i + 1 < resto.size(); ++i) {
        std::string_view opzione = resto[i];
        if (opzione.starts_with("--"))
            opzione.remove_prefix(1);
        if (opzione == "-display")
            daOpzione = resto[++i];
    }
    if (!daOpzione.empty()) {
        scelta.schermoX = std::string(daOpzione);
        scelta.schermoDaOpzione = true;
    } else if (const auto display = variabile("DISPLAY"); display && !display->empty()) {
        scelta.schermoX = std::string(*display);
    }
    return scelta;
}

RispostaX provaX(std::string_view nome, std::chrono::milliseconds limite)
{
    const auto scadenza = Orologio::now() + limite;
    // [protocol/][host]:number[.screen], read as the X libraries read it; a
    // name they cannot read opens nothing either.
    std::string_view protocollo;
    if (const auto barra = nome.rfind('/'); barra != std::string_view::npos) {
        protocollo = nome.substr(0, barra);
        nome.remove_prefix(barra + 1);
    }
    const bool rete = protocollo == "tcp" || protocollo == "inet" || protocollo == "inet6";
    if (!rete && !protocollo.empty() && protocollo != "unix")
        return risposta(RispostaX::illeggibile);
    const auto duePunti = nome.rfind(':');
    if (duePunti == std::string_view::npos)
        return risposta(RispostaX::illeggibile);
    const std::string host(nome.substr(0, duePunti));
    const std::string_view coda = nome.substr(duePunti + 1);
    const char *const fineCoda = coda.data() + coda.size();
    int numero = -1;
    int schermo = 0;
    auto [fine, errore] = std::from_chars(coda.data(), fineCoda, numero);
    if (errore == std::errc() && fine != fineCoda && *fine == '.') {
        const char *inizioSchermo = fine + 1;
        const auto letto = std::from_chars(inizioSchermo, fineCoda, schermo);
        fine = letto.ptr;
        errore = fine == inizioSchermo ? std::errc::invalid_argument : letto.ec;
    }
    if (errore != std::errc() || fine != fineCoda || numero < 0 || schermo < 0 ||
        host.ends_with(':')) // "host::n" is DECnet, which Linux lacks
        return risposta(RispostaX::illeggibile);

    const auto [fd, esito] =
        !rete && (host.empty() || host == "unix")
            ? apriLocale(numero, scadenza)
            : apriRete(host.empty() ? std::string("localhost") : host, protocollo, numero, scadenza);
    if (fd < 0)
        return risposta(esito == Collegamento::scaduto ? RispostaX::muto : RispostaX::assente);
    Presa presa(fd);
    auto detto = saluta(fd, numero, schermo, scadenza);
    if (detto.esito == RispostaX::pronto || detto.esito == RispostaX::nonGiudicabile)
        detto.collegamento = std::move(presa);
    return detto;
}

Esame esamina(const Destinazione &destinazione, std::chrono::milliseconds limite)
{
    // The toolkit tries the platforms in turn and takes the first that
    // starts: the window opens unless every one of them fails.
    const auto scadenza = Orologio::now() + limite;
    Esame esame;
    for (const auto &piattaforma : destinazione.piattaforme) {
        std::string motivo;
        const auto nome = base(piattaforma);
        if (nome == "xcb") {
            const auto resto = std::max(scadenza - Orologio::now(), Orologio::duration());
            motivo = ostacoloX(destinazione, std::chrono::ceil<std::chrono::milliseconds>(resto),
                               esame.collegamento);
        } else if (nome.starts_with("wayland")) {
            if (variabile("WAYLAND_SOCKET"))
                return {}; // a socket handed over by whoever started the program
            const auto percorso = presaWayland();
            if (rispondeWayland(percorso, scadenza))
                return {};
            motivo = percorso.empty() ? std::string("no Wayland display: XDG_RUNTIME_DIR is not set")
                                      : "no Wayland compositor answers at \"" + percorso + "\"";
        } else {
            return {};
        }
        if (motivo.empty())
            return {std::string(), std::move(esame.collegamento)};
        esame.ostacolo += (esame.ostacolo.empty() ? "" : "; ") + motivo;
    }
    return esame;
}

} // namespace soldelle
