// The drill's window as a web page: the elements the page's HTML already
// holds (written from the layout table by guscio), driven over the DOM by
// the few operations of pagina.js. The page keeps every field's text in its
// own memory and writes the visible ones into their elements; the expected
// amount goes into no element at all, so neither the document nor its
// accessible tree ever holds it. Keys come from the document, clicks and
// taps from the buttons, the pause from a browser timer; judging and
// counting are the drill's.
#pragma once

#include "esercizio.h"
#include "finestra.h"
#include "tasti.h"

#include <array>
#include <functional>
#include <string>

namespace soldelle {

namespace disposizione {
struct Voce;
}

class Pagina final : public Finestra {
public:
    // The drill starts under the comma of the page's own language; the
    // browser's separator is read once the first frame is out (its number
    // formats take longer to load than the rest of the start), or at the
    // first key or click if one comes sooner.
    Pagina();
    Pagina(const Pagina &) = delete;
    Pagina &operator=(const Pagina &) = delete;

    void scrivi(Controllo campo, const std::string &testo) override;
    std::string leggi(Controllo campo) const override;
    void mostra(Controllo controllo, bool visibile) override;
    void attesa(std::function<void()> poi) override;
    void annunciaMonete(const std::string &elenco) override;
    void annunciaRisposta(const std::string &lettura) override;
    void annunciaGiudizio(const std::string &lettura) override;
    void daiFuoco(Controllo controllo) override;
    bool conFuoco(Controllo controllo) const override;

    Esercizio &esercizio() { return esercizio_; }

    // Runs a key press from the document; true when the key was the drill's
    // (also during the pause, when it is taken and ignored).
    bool tasto(const tasti::Pressione &pressione);
    // A click or tap on the button of the layout's row voce.
    void clic(const disposizione::Voce &voce);

    void finePausa();
    void leggiSeparatore();

private:
    std::array<std::string, nomiControlli.size()> testi;
    std::function<void()> dopoPausa;
    Esercizio esercizio_;
    bool separatoreLetto = false;
};

} // namespace soldelle
