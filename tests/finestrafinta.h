// Test doubles for the drill: a window that records what the drill does to
// it, a draw that hands out chosen coin sets, and one that replays a seed.
#pragma once

#include "esercizio.h"

#include <QMetaType>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace soldelle::prova {

class FinestraFinta final : public Finestra {
public:
    void scrivi(Controllo campo, const std::string &testo) override { testi[campo] = testo; }
    std::string leggi(Controllo campo) const override
    {
        const auto trovato = testi.find(campo);
        return trovato == testi.end() ? std::string() : trovato->second;
    }
    void mostra(Controllo controllo, bool visibile) override
    {
        if (visibile)
            visibili.insert(controllo);
        else
            visibili.erase(controllo);
        // Hidden, a control loses the focus, as in the real windows.
        if (!visibile && fuoco == controllo)
            fuoco.reset();
    }
    // The pause ends at once, after what the learner does meanwhile, unless
    // the test holds it (trattieni) to end it itself with finePausa().
    void attesa(std::function<void()> poi) override
    {
        ++pause;
        sospesa = std::move(poi);
        if (durantePausa)
            durantePausa();
        if (!trattieni)
            finePausa();
    }
    // The time has passed: the continuation runs, unless the window closed.
    void finePausa()
    {
        auto poi = std::exchange(sospesa, nullptr);
        if (poi && !chiusa)
            poi();
    }

    void annunciaMonete(const std::string &elenco) override { annunci.push_back(elenco); }
    void annunciaRisposta(const std::string &lettura) override { letture.push_back(lettura); }
    // Given before the verdict shows, as the windows need it; one given
    // later is recorded as such.
    void annunciaGiudizio(const std::string &lettura) override
    {
        giudizi.push_back(visibile(Controllo::Text7) ? lettura + " (said after the verdict showed)"
                                                     : lettura);
    }
    void daiFuoco(Controllo controllo) override { fuoco = controllo; }
    bool conFuoco(Controllo controllo) const override { return fuoco == controllo && visibile(controllo); }

    bool visibile(Controllo c) const { return visibili.count(c) != 0; }

    std::map<Controllo, std::string> testi;
    std::set<Controllo> visibili;
    std::function<void()> durantePausa; // what the learner does while the feedback shows
    bool chiusa = false;                // the window closes during the pause
    bool trattieni = false;             // the pause lasts until finePausa()
    std::function<void()> sospesa;      // the drill's continuation while paused
    int pause = 0;
    std::vector<std::string> annunci; // every coin list the drill gave, in turn
    std::vector<std::string> letture; // every reading of the entry, in turn
    std::vector<std::string> giudizi; // every verdict in words, in turn
    std::optional<Controllo> fuoco;   // the control with the keyboard focus, if the drill gave it
};

using Serie = std::array<int, 8>;

// The counts of a set written in the coin table's order.
inline Pezzi pezziDi(const Serie &serie)
{
    Pezzi pezzi;
    for (int indice = 1; const int quanti : serie)
        pezzi[indice++] = static_cast<std::int16_t>(quanti);
    return pezzi;
}

// Hands out the given sets in turn, over and over.
class CasoFisso final : public Caso {
public:
    explicit CasoFisso(std::vector<Serie> serie) : serie(std::move(serie)) {}
    void semina() override
    {
        corrente = serie[semine++ % serie.size()];
        prossimo = 0;
    }
    float uniforme() override { return valorePer(corrente[prossimo++]); }
    std::size_t semine = 0;

    // The middle of the values the draw reads as that count, found through
    // the draw's own reading, so the fixed sets follow it wherever it
    // changes. A count it never gives is a mistake in the test.
    static float valorePer(int conto)
    {
        constexpr int passi = 1 << 12;
        int primo = -1, ultimo = -1;
        for (int i = 0; i < passi; ++i)
            if (quantiPer(static_cast<double>(i) / passi) == conto) {
                primo = primo < 0 ? i : primo;
                ultimo = i;
            }
        if (primo < 0)
            qFatal("no value of the draw gives %d coins", conto);
        return (static_cast<float>(primo + ultimo) / 2.0f + 0.5f) / passi;
    }

private:
    std::vector<Serie> serie;
    Serie corrente{};
    std::size_t prossimo = 0;
};

// Random sets from a seed, never re-seeded: the same seed gives the same
// sets in the same order, so a run can be replayed whole.
class CasoSeme final : public Caso {
public:
    explicit CasoSeme(std::uint32_t seme) : generatore(seme) {}
    void semina() override {}
    float uniforme() override { return uniformeDa(generatore); }

private:
    std::mt19937 generatore;
};

} // namespace soldelle::prova

Q_DECLARE_METATYPE(soldelle::prova::Serie)
