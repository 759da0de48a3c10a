#include "esercizio.h"

#include "confronto.h"
#include "elenco.h"

#include <utility>

namespace soldelle {

namespace {
constexpr int turniPerPartita = 10;
}

std::string_view giudizioPer(int esatte)
{
    // A count outside 5 to 10 gets the last verdict, so 0 and 4 read alike.
    switch (esatte) {
    case 10: return "OTTIMO";
    case 9: return "DISTINTO";
    case 8: return "BUONO";
    case 7: return "DISCRETO";
    case 6: return "SUFFICIENTE";
    case 5: return "SCARSO";
    default: return "NON SUFFICIENTE";
    }
}

// The window is held by reference, so it must outlive the drill; no coins are drawn until the
// first turn is opened.
Esercizio::Esercizio(Finestra &finestra, std::string separatore, std::unique_ptr<Caso> caso)
    : finestra(finestra), separatore(std::move(separatore)), caso(std::move(caso))
{
}

void Esercizio::cambiaSeparatore(std::string nuovo)
{
    separatore = std::move(nuovo);
    // At turn 0 no set has been drawn yet, and the first draw picks up the new separator by
    // itself.
    if (turno_ > 0)
        finestra.scrivi(Controllo::Text1, testoImporto(totale(pezzi_), separatore));
}

void Esercizio::nuovoTurno()
{
    ++turno_;
    // A wrong last answer leaves nuovaSerie_ false, so a restarted game has to force its first
    // draw.
    if (turno_ == 1)
        nuovaSerie_ = true;
    if (turno_ == turniPerPartita + 1) {
        // The last set, the turn number and the expected text stay on
        // screen with the verdict; play may go on against that set.
        giudizio();
        finestra.mostra(Controllo::Text7, true);
        return;
    }
    finestra.scrivi(Controllo::Text4, std::to_string(turno_));
    risposta_.clear();
    if (nuovaSerie_)
        nuovaEstrazione();
}

void Esercizio::digita(char c)
{
    if (inPausa_ || risposta_.size() >= lunghezzaMassima)
        return;
    risposta_ += c;
    finestra.scrivi(Controllo::Text3, risposta_);
}

void Esercizio::cancella()
{
    if (inPausa_)
        return;
    if (!risposta_.empty()) {
        risposta_.pop_back();
        finestra.scrivi(Controllo::Text3, risposta_);
    }
    // Said even when there was nothing to take back: the learner who does
    // not see the display hears that it is empty.
    finestra.annunciaRisposta(letturaRisposta(risposta_));
}

void Esercizio::svuota()
{
    if (inPausa_)
        return;
    risposta_.clear();
    finestra.scrivi(Controllo::Text3, risposta_);
    finestra.annunciaRisposta(letturaRisposta(risposta_));
}

void Esercizio::verifica()
{
    if (inPausa_)
        return;
    risposta_ = finestra.leggi(Controllo::Text3);
    // Nothing typed yet is not an answer: it costs no turn.
    if (risposta_.empty())
        return;
    rispondi(confronta());
}

void Esercizio::ricomincia()
{
    if (inPausa_)
        return;
    esatte_ = 0;
    errate_ = 0;
    finestra.scrivi(Controllo::Text5, "0");
    finestra.scrivi(Controllo::Text6, "0");
    turno_ = 0;
    finestra.mostra(Controllo::Text7, false);
    finestra.mostra(Controllo::Text2, false);
    // Keys pressed at the verdict must not survive into the new game: the
    // display always shows what "Ok" will judge.
    risposta_.clear();
    finestra.scrivi(Controllo::Text3, "");
    nuovoTurno();
    finestra.mostra(Controllo::Command13, false);
}

void Esercizio::nuovaEstrazione()
{
    // mostraPezzi only ever shows slots, so the previous set's pictures must be hidden first.
    for (const auto &taglio : tagli) {
        finestra.mostra(taglio.primo, false);
        finestra.mostra(taglio.secondo, false);
    }
    pezzi_ = estrai(*caso);
    finestra.scrivi(Controllo::Text1, testoImporto(totale(pezzi_), separatore));
    mostraPezzi();
    finestra.annunciaMonete(elencoMonete(pezzi_));
}

void Esercizio::mostraPezzi()
{
    for (int indice = 1; const auto &taglio : tagli) {
        const int quanti = pezzi_[indice++];
        if (quanti >= 1)
            finestra.mostra(taglio.primo, true);
        if (quanti >= 2)
            finestra.mostra(taglio.secondo, true);
    }
}

bool Esercizio::confronta()
{
    risposta_ = normalizzaRisposta(std::move(risposta_));
    // Texts are compared, not amounts, so the separator passed here must be the one Text1 was
    // written with; cambiaSeparatore keeps the two in step by rewriting Text1.
    const auto letto = finestra.leggi(Controllo::Text1);
    auto atteso = normalizzaAtteso(letto, separatore);
    if (atteso != letto)
        finestra.scrivi(Controllo::Text1, atteso);
    return risposta_ == atteso;
}

void Esercizio::giudizio()
{
    finestra.annunciaGiudizio(letturaGiudizio(esatte_, esatte_ + errate_));
    finestra.scrivi(Controllo::Text7, std::string(giudizioPer(esatte_)));
    finestra.mostra(Controllo::Command13, true);
    // "Ancora" comes with the focus: the keyboard player finds it under
    // Enter, not 17 Tabs away.
    finestra.daiFuoco(Controllo::Command13);
}

void Esercizio::rispondi(bool esatto)
{
    nuovaSerie_ = esatto;
    int &conto = esatto ? esatte_ : errate_;
    ++conto;
    finestra.scrivi(esatto ? Controllo::Text5 : Controllo::Text6, std::to_string(conto));
    finestra.scrivi(Controllo::Text2, esatto ? "ESATTO!!" : "ERRATO!!");
    finestra.mostra(Controllo::Text2, true);

    // Until the window calls back, every key, click and "Ancora" is ignored.
    inPausa_ = true;
    // The flag is raised before this call because a window may run the continuation inside it, as
    // the test window does; raised afterwards, it would stay true and block the keys for good. The
    // lambda captures a bare this, so the drill must still exist when the pause ends.
    finestra.attesa([this] {
        inPausa_ = false;
        finestra.scrivi(Controllo::Text3, "");
        risposta_.clear();
        finestra.mostra(Controllo::Text2, false);
        nuovoTurno();
    });
}

bool Esercizio::ancoraAllInvio() const
{
    return risposta_.empty() && finestra.conFuoco(Controllo::Command13);
}

} // namespace soldelle
