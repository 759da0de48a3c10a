#include "tagli.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>

namespace soldelle {

void CasoOrologio::semina()
{
    const auto adesso = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seme{static_cast<std::uint32_t>(adesso), static_cast<std::uint32_t>(adesso >> 32)};
    generatore.seed(seme);
}

float CasoOrologio::uniforme()
{
    return uniformeDa(generatore);
}

float uniformeDa(std::mt19937 &generatore)
{
    return static_cast<float>(generatore() >> 8) * 0x1p-24f;
}

int quantiPer(double u)
{
    return static_cast<int>(std::floor(u * 3));
}

Pezzi estrai(Caso &caso)
{
    caso.semina();
    Pezzi pezzi;
    // One value of the draw for each coin, in the table's order.
    for (int indice = 1; indice <= static_cast<int>(tagli.size()); ++indice)
        pezzi[indice] = static_cast<std::int16_t>(quantiPer(caso.uniforme()));
    return pezzi;
}

double totale(const Pezzi &pezzi)
{
    // The whole-euro coins are summed as integers first, and the cents added
    // to them one denomination at a time in the table's order; the text of
    // the amount relies on this order.
    int euro = 0;
    for (int indice = 1; const auto &taglio : tagli)
        if (const int quanti = pezzi[indice++]; taglio.centesimi % 100 == 0)
            euro += quanti * taglio.centesimi / 100;
    double somma = euro;
    for (int indice = 1; const auto &taglio : tagli)
        if (const int quanti = pezzi[indice++]; taglio.centesimi % 100 != 0)
            somma += quanti * taglio.valore();
    return somma;
}

std::string testoImporto(double importo, std::string_view separatore)
{
    // Fifteen significant digits hide the binary rounding of the cents
    // (0.05 + 0.02 is 0.07000000000000001). printf's %g gives the digits
    // std::to_chars gives in its general form, with far less code in the
    // web page's WebAssembly. printf writes the C library's own decimal
    // point, which the toolkit may have set from the user's locale: that
    // point, whatever it is, becomes the separator asked for. The digits are ASCII in every
    // locale.
    char cifre[32];
    const int lunghezza = std::snprintf(cifre, sizeof cifre, "%.15g", importo);
    std::string testo(cifre, static_cast<std::size_t>(std::clamp(lunghezza, 0, int(sizeof cifre) - 1)));
    const std::string_view punto = std::localeconv()->decimal_point;
    if (const auto dove = testo.find(punto.empty() ? std::string_view(".") : punto);
        dove != std::string::npos)
        testo.replace(dove, punto.empty() ? 1 : punto.size(), separatore);
    return testo;
}

} // namespace soldelle
