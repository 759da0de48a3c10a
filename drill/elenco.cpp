#include "elenco.h"

namespace soldelle {

std::string valoreDetto(const Taglio &taglio)
{
    // "un", not the digit: "1 euro" is read "uno euro", which no Italian says.
    const bool euro = taglio.centesimi >= 100;
    const int quanti = euro ? taglio.centesimi / 100 : taglio.centesimi;
    const char *unita = euro ? " euro" : quanti == 1 ? " centesimo" : " centesimi";
    return (quanti == 1 ? std::string("un") : std::to_string(quanti)) + unita;
}

std::string elencoMonete(const Pezzi &pezzi)
{
    std::string elenco;
    for (int indice = 1; const auto &taglio : tagli) {
        const int quante = pezzi[indice++];
        if (quante == 0)
            continue;
        if (!elenco.empty())
            elenco += ", ";
        // "una moneta": the digit would be read as the masculine "uno".
        elenco += quante == 1 ? std::string("una moneta da ") : std::to_string(quante) + " monete da ";
        elenco += valoreDetto(taglio);
    }
    if (elenco.empty())
        return "Nessuna moneta";
    elenco.front() = elenco.front() == 'u' ? 'U' : elenco.front();
    return elenco;
}

std::string letturaRisposta(std::string_view risposta)
{
    if (risposta.empty())
        return "Risposta vuota";
    std::string lettura = "Risposta";
    bool inCifre = false; // within a run of digits, read as one number
    for (const char c : risposta) {
        if (c == ',') {
            lettura += " virgola";
            inCifre = false;
        } else {
            if (!inCifre)
                lettura += ' ';
            lettura += c;
            inCifre = true;
        }
    }
    return lettura;
}

} // namespace soldelle
