#include "destinazione.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace soldelle {

namespace {

std::optional<std::string_view> variabile(const char *nome)
{
    const char *valore = std::getenv(nome);
    if (!valore)
        return std::nullopt;
    return std::string_view(valore);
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

std::string nomePiattaforma(const std::string &piattaforma)
{
    return piattaforma.substr(0, piattaforma.find(':'));
}

std::string elenco(const Destinazione &destinazione)
{
    std::string nomi;
    for (const auto &p : destinazione.piattaforme)
        nomi += (nomi.empty() ? "\"" : ", \"") + p + "\"";
    return nomi + (destinazione.origine.empty() ? "" : " (from " + destinazione.origine + ")");
}

} // namespace soldelle
