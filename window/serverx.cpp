#include "serverx.h"

#include <X11/Xauth.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>

namespace soldelle {

using namespace prese;

namespace {

RispostaX risposta(RispostaX::Esito esito, std::string dettaglio = {}, int schermi = 0)
{
    RispostaX r;
    r.esito = esito;
    r.dettaglio = std::move(dettaglio);
    r.schermi = schermi;
    return r;
}

// As the X libraries do on Linux: the abstract socket first, and the file
// only when nothing listens on the abstract one.
std::pair<Presa, Collegamento> apriLocale(int numero, Orologio::time_point scadenza)
{
    const std::string percorso = "/tmp/.X11-unix/X" + std::to_string(numero);
    for (const bool astratto : {true, false}) {
        Presa presa(nuovaPresa(AF_UNIX));
        if (presa.descrittore() < 0)
            return {Presa(), Collegamento::assente};
        errno = 0;
        const auto esito = collegaLocale(presa.descrittore(), percorso, astratto, scadenza);
        if (esito == Collegamento::fatto)
            return {std::move(presa), esito};
        if (esito == Collegamento::scaduto || (errno != ENOENT && errno != ECONNREFUSED))
            return {Presa(), esito};
    }
    return {Presa(), Collegamento::assente};
}

std::pair<Presa, Collegamento> apriRete(const std::string &host, std::string_view protocollo, int numero,
                                        Orologio::time_point scadenza)
{
    addrinfo richiesta{};
    richiesta.ai_socktype = SOCK_STREAM;
    richiesta.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    richiesta.ai_family = protocollo == "inet" ? AF_INET : protocollo == "inet6" ? AF_INET6 : AF_UNSPEC;
    addrinfo *trovati = nullptr;
    const std::string porta = std::to_string(6000 + numero);
    if (::getaddrinfo(host.c_str(), porta.c_str(), &richiesta, &trovati) != 0)
        return {Presa(), Collegamento::assente};
    std::pair<Presa, Collegamento> esito{Presa(), Collegamento::assente};
    for (const addrinfo *a = trovati;
         a && esito.first.descrittore() < 0 && esito.second != Collegamento::scaduto; a = a->ai_next) {
        Presa presa(nuovaPresa(a->ai_family));
        if (presa.descrittore() < 0)
            continue;
        esito.second = collega(presa.descrittore(), a->ai_addr, a->ai_addrlen, scadenza);
        if (esito.second == Collegamento::fatto)
            esito.first = std::move(presa);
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

// None, as for a server that wants none, when the peer or this host's name
// cannot be told.
Autorizzazione autorizzazione(int fd, int numero)
{
    sockaddr_storage pari{};
    socklen_t misura = sizeof pari;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&pari), &misura) != 0)
        return {};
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
            return {};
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
        return {};
    Autorizzazione trovata{std::string(voce->name, voce->name_length),
                           std::string(voce->data, voce->data_length)};
    ::XauDisposeAuth(voce);
    return trovata;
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
    if (chiave.nome == "XDM-AUTHORIZATION-1")
        return risposta(RispostaX::nonGiudicabile);
    std::string richiesta = {'l', '\0', 11, 0, 0, 0};
    aggiungi16(richiesta, chiave.nome.size());
    aggiungi16(richiesta, chiave.dati.size());
    richiesta.append(2, '\0');
    aggiungiAllineato(richiesta, chiave.nome);
    aggiungiAllineato(richiesta, chiave.dati);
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

} // namespace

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

    auto [presa, esito] =
        !rete && (host.empty() || host == "unix")
            ? apriLocale(numero, scadenza)
            : apriRete(host.empty() ? std::string("localhost") : host, protocollo, numero, scadenza);
    if (presa.descrittore() < 0)
        return risposta(esito == Collegamento::scaduto ? RispostaX::muto : RispostaX::assente);
    auto detto = saluta(presa.descrittore(), numero, schermo, scadenza);
    if (detto.esito == RispostaX::pronto || detto.esito == RispostaX::nonGiudicabile)
        detto.collegamento = std::move(presa);
    return detto;
}

} // namespace soldelle
