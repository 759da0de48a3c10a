#include "elenco.h"

#include "esercizio.h"

namespace soldelle {

std::string valoreDetto(const Taglio &taglio)
{
    // "un", not the digit: "1 euro" is read "uno euro", which no Italian says.
    const bool euro = taglio.centesimi >= 100;
    const int quanti = euro ? taglio.centesimi / 100 : taglio.centesimi;
    const char *unita = euro ? " euro" : quanti == 1 ? " centesimo" : " centesimi";
    return (quanti == 1 ? std::string("un") : std::to_string(quanti)) + unita;
}

std::string nomeFigura(const Taglio &taglio)
{
    return "Moneta da " + valoreDetto(taglio);
}

std::string nomeDetto(const disposizione::Voce &voce)
{
    if (voce.tipo == disposizione::immagine)
        for (const auto &taglio : tagli)
            if (nome(taglio.primo) == voce.nome || nome(taglio.secondo) == voce.nome)
                return nomeFigura(taglio);
    return voce.accessibile ? voce.accessibile : "";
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

std::string letturaGiudizio(int esatte, int risposte)
{
    // Feminine like "risposta": the digit 1 would be read as "uno".
    const std::string quante = esatte == 0   ? "nessuna esatta"
                               : esatte == 1 ? "una esatta"
                                             : std::to_string(esatte) + " esatte";
    return std::string(giudizioPer(esatte)) + ", " + quante + " su " + std::to_string(risposte);
}

} // namespace soldelle
