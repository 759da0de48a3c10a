#include "schermo.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace soldelle {

using namespace prese;

namespace {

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
    const Presa presa(nuovaPresa(AF_UNIX));
    return presa.descrittore() >= 0 &&
           collegaLocale(presa.descrittore(), percorso, false, scadenza) == Collegamento::fatto;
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
