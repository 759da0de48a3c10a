// The drill's texts for a learner who listens instead of looking, in the
// Italian a child hears at school ("una moneta da un euro", "due centesimi"):
// the coins of a set, the name of one coin, and the entry read back after a
// correction. They are written to sound right through a speech synthesizer,
// so words stand where a symbol would be read wrongly or not at all.
// Saying them, and when, is the window's part.
#pragma once

#include "disposizione.h"
#include "tagli.h"

#include <string>
#include <string_view>

namespace soldelle {

// The coin's value as it is said: "2 euro", "un euro", "50 centesimi",
// "un centesimo".
std::string valoreDetto(const Taglio &taglio);

// The name of a coin's picture: "Moneta da 2 euro".
std::string nomeFigura(const Taglio &taglio);

// What a screen reader says for a control of the layout table: the table's
// words, or for a coin's picture the name of the coin in its slot.
std::string nomeDetto(const disposizione::Voce &voce);

// In the order of the coin table, the first word capitalised:
// "Una moneta da 2 euro, 2 monete da 10 centesimi"; "Nessuna moneta" for no coin.
std::string elencoMonete(const Pezzi &pezzi);

// What the entry holds, after the learner took something back:
// "Risposta 12", "Risposta 2 virgola 5", "Risposta vuota". The comma is a
// word: a synthesizer says nothing for a comma at either end of the entry.
std::string letturaRisposta(std::string_view risposta);

// The verdict with the score it comes from: "DISTINTO, 9 esatte su 10",
// "NON SUFFICIENTE, una esatta su 10", "nessuna esatta" for none.
std::string letturaGiudizio(int esatte, int risposte);

} // namespace soldelle
