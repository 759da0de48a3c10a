/*
 * Two independent text edits, each splitting its own copy at the first separator found.
 */
#include "confronto.h"

namespace soldelle {

std::string normalizzaRisposta(std::string risposta)
{
    const auto separatore = risposta.find(virgola);
    if (separatore == std::string::npos)
        return risposta;
    // Stops at the comma, so "30,00" keeps its whole 30.
    while (risposta.size() > separatore + 1 && risposta.back() == '0')
        risposta.pop_back();
    if (risposta.size() == separatore + 1)
        risposta.pop_back();
    return risposta;
}

std::string normalizzaAtteso(std::string atteso, std::string_view separatore)
{
    // An empty separator would match at 0, turning "250" into ",25".
    if (separatore.empty())
        return atteso;
    const auto posizione = atteso.find(separatore);
    if (posizione == std::string::npos)
        return atteso;
    // Cut, not rounded: "2.567" gives "2,56".
    const auto decimali = atteso.substr(posizione + separatore.size(), 2);
    return atteso.substr(0, posizione) + virgola + decimali;
}

} // namespace soldelle
