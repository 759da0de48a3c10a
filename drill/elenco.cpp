#include "elenco.h"

namespace soldelle {

std::string elencoMonete(const Pezzi &pezzi)
{
    std::string elenco;
    for (int indice = 1; indice <= 8; ++indice) {
        const int quante = pezzi[indice];
        if (quante == 0)
            continue;
        if (!elenco.empty())
            elenco += ", ";
        elenco += std::to_string(quante);
        elenco += quante == 1 ? " moneta da " : " monete da ";
        elenco += tagli[static_cast<std::size_t>(indice - 1)].moneta;
    }
    return elenco.empty() ? "Nessuna moneta" : elenco;
}

} // namespace soldelle
