// What a coin set is: the eight euro denominations, the random draw of up to
// two coins of each, the amount of a set and the text of that amount.
// Showing the coins and judging answers are left to the turn cycle.
#pragma once

#include "finestra.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace soldelle {

struct Taglio {
    int centesimi;
    Controllo primo, secondo; // the two picture slots of this coin

    // In euro, as the amount adds it up: the double nearest the value, as
    // the literal 0.05 would give it.
    constexpr double valore() const { return centesimi / 100.0; }
};

// Indexed 1 to 8 like the counts; tagli[0] is index 1, the 2 euro coin.
inline constexpr std::array<Taglio, 8> tagli = {{
    {200, Controllo::Image9, Controllo::Image10},
    {100, Controllo::Image11, Controllo::Image12},
    {50, Controllo::Image13, Controllo::Image14},
    {20, Controllo::Image15, Controllo::Image16},
    {10, Controllo::Image17, Controllo::Image18},
    {5, Controllo::Image19, Controllo::Image20},
    {2, Controllo::Image21, Controllo::Image22},
    {1, Controllo::Image23, Controllo::Image24},
}};

// The coin counts of a set, indexed 1 to 8 in the order of tagli; any other
// index throws std::out_of_range.
class Pezzi {
public:
    std::int16_t &operator[](int indice) { return conta.at(posizione(indice)); }
    std::int16_t operator[](int indice) const { return conta.at(posizione(indice)); }
    bool operator==(const Pezzi &) const = default;

private:
    static std::size_t posizione(int indice) { return static_cast<std::size_t>(indice - 1); }
    std::array<std::int16_t, 8> conta{};
};

// The source of the draw, injected so that tests can fix the coins.
class Caso {
public:
    virtual ~Caso() = default;
    virtual void semina() = 0;    // called before every draw
    virtual float uniforme() = 0; // a value in [0, 1)
};

// The program's source: re-seeded from a high-resolution clock before each
// draw, so two draws within the same second still differ.
class CasoOrologio final : public Caso {
public:
    void semina() override;
    float uniforme() override;

private:
    std::mt19937 generatore;
};

// A value in [0, 1) from 24 of the generator's bits: they fill a float's
// mantissa exactly, so the value never rounds up to 1 (which would draw a
// third coin).
float uniformeDa(std::mt19937 &generatore);

// How many coins of one denomination a value of the draw stands for: 0, 1
// or 2, each for a third of [0, 1).
int quantiPer(double u);

// Eight counts of 0, 1 or 2, each equally likely.
Pezzi estrai(Caso &caso);

// The amount in euro, summed in the fixed order of the coin table.
double totale(const Pezzi &pezzi);

// The amount as the learner reads it: whole euros, then, only when there are
// cents, the decimal separator and the cents without a final zero
// ("0", "0,5", "0,07", "7,76"). Digits are always ASCII.
std::string testoImporto(double importo, std::string_view separatore);

} // namespace soldelle
