// The coins of a set in words, as a screen reader speaks them to a learner
// who cannot see the pictures. Saying it, and when, is the window's part.
#pragma once

#include "tagli.h"

#include <string>

namespace soldelle {

// In Italian and in the order of the coin table, singular and plural right:
// "1 moneta da 2 euro, 2 monete da 10 cent"; "Nessuna moneta" for no coin.
std::string elencoMonete(const Pezzi &pezzi);

} // namespace soldelle
