#include "comandi.h"

#include "disposizione.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace soldelle {

namespace d = disposizione;

namespace {

// The row of the button of an action (of a key, the one typing carattere);
// voci.size() for none.
constexpr std::size_t riga(d::Azione azione, char carattere = 0)
{
    std::size_t i = 0;
    while (i < d::voci.size() && !(d::voci[i].azione == azione && d::voci[i].tasto == carattere))
        ++i;
    return i;
}

constexpr bool ogniTastoHaIlSuo()
{
    for (const char c : std::string_view("0123456789,"))
        if (riga(d::Azione::tasto, c) == d::voci.size())
            return false;
    for (const auto azione : {d::Azione::ok, d::Azione::cancella, d::Azione::ancora})
        if (riga(azione) == d::voci.size())
            return false;
    return true;
}
// A key shows pressed the button a click would use instead.
static_assert(ogniTastoHaIlSuo());

const d::Voce *pulsante(d::Azione azione, char carattere = 0)
{
    return &d::voci[riga(azione, carattere)];
}

} // namespace

void esegui(Esercizio &esercizio, const d::Voce &voce)
{
    using d::Azione;
    switch (voce.azione) {
    case Azione::tasto: esercizio.digita(voce.tasto); break;
    case Azione::ok: esercizio.verifica(); break;
    case Azione::cancella: esercizio.cancella(); break;
    case Azione::ancora: esercizio.ricomincia(); break;
    case Azione::nessuna: break;
    }
}

Mossa premi(Esercizio &esercizio, const tasti::Pressione &pressione)
{
    const auto tasto = tasti::perIlGioco(pressione);
    if (!tasto)
        return {};
    // Taken but ignored in the pause, as clicks are there.
    if (esercizio.inPausa())
        return {true};
    using tasti::Comando;
    const d::Voce *voce = nullptr;
    switch (tasto->comando) {
    case Comando::digita: voce = pulsante(d::Azione::tasto, tasto->carattere); break;
    case Comando::cancella: voce = pulsante(d::Azione::cancella); break;
    case Comando::conferma:
        voce = pulsante(esercizio.ancoraAllInvio() ? d::Azione::ancora : d::Azione::ok);
        break;
    case Comando::svuota: esercizio.svuota(); return {true};
    }
    esegui(esercizio, *voce);
    return {true, voce};
}

} // namespace soldelle
