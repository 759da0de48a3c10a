// The drill: a game of ten turns over coin sets, the judging and counting of
// answers, the verdict and the restart. It owns the drill state and reaches
// the window only through Finestra; what a click or a key runs here is
// comandi's, building the window and the real pause are the window's.
#pragma once

#include "finestra.h"
#include "tagli.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace soldelle {

// The most characters the entry takes; further keys are ignored. The longest
// amount is "7,76" and trailing zeros are allowed, so twelve leave room for
// any answer a learner means and a few slips, while the display still shows
// them all at a readable size; and no key costs more than the twelfth.
inline constexpr std::size_t lunghezzaMassima = 12;

// The verdict on the correct answers of one game (0 to 10).
std::string_view giudizioPer(int esatte);

class Esercizio {
public:
    // separatore is the user's locale decimal separator, used in the
    // expected amount text; the window reads it once from the locale.
    Esercizio(Finestra &finestra, std::string separatore,
              std::unique_ptr<Caso> caso = std::make_unique<CasoOrologio>());

    void nuovoTurno();
    // The separator known only after the first set is drawn (a browser
    // reads its language's number format slowly): the expected amount of the
    // set on screen is written again with it, as if drawn under it.
    void cambiaSeparatore(std::string nuovo);
    // Ignored during the pause and once the entry holds lunghezzaMassima
    // characters.
    void digita(char c);
    // Takes back the last typed character; svuota() takes back them all.
    // Both have the entry read back, and are ignored during the pause, like
    // every key.
    void cancella();
    void svuota();
    void verifica();
    void ricomincia();

    int turno() const { return turno_; }
    int esatte() const { return esatte_; }
    int errate() const { return errate_; }
    const std::string &risposta() const { return risposta_; }
    const Pezzi &pezzi() const { return pezzi_; }
    // True while an answer's feedback is on screen; keys pressed meanwhile
    // are ignored, so an answer is never judged twice.
    bool inPausa() const { return inPausa_; }
    // Whether Enter stands for "Ancora" rather than "Ok": with the focus on
    // "Ancora" (shown) and nothing typed. A typed answer is still judged, so
    // a learner playing on after the verdict does not lose the game to a
    // restart.
    bool ancoraAllInvio() const;

private:
    void nuovaEstrazione();
    void mostraPezzi();
    bool confronta();
    void giudizio();
    void rispondi(bool esatto);

    Finestra &finestra;
    std::string separatore;
    std::unique_ptr<Caso> caso;

    int turno_ = 0;
    bool nuovaSerie_ = false;
    int esatte_ = 0;
    int errate_ = 0;
    std::string risposta_;
    Pezzi pezzi_;
    bool inPausa_ = false;
};

} // namespace soldelle
