// The eight coins as the generator draws them, and the drawing of one coin's common face
// at any size: metals, rim, map or globe, stars and numeral. The outlines and the light
// are left to forme.h and rilievo.h; reducing the drawing and writing it to files, to the
// program's main.
#pragma once

#include "fatti.h"
#include "rilievo.h"

#include <QImage>

#include <array>
#include <string_view>

namespace soldelle::disegno {

// The 10 cent to 2 euro coins show the map of Europe, the small cents a globe.
enum class Faccia { mappa, globo };

struct Moneta {
    std::string_view file;
    int larghezza;
    int altezza;
    const char *cifra;
    Faccia faccia;
    const Metallo *anello; // nullptr for the coins of a single metal
    const Metallo *centro;
    double raggioCentro; // where the two metals meet, as a share of the radius
    int tacche;          // notches in the edge, which a hand tells the coin by; 0 for a round one
};

extern const std::array<Moneta, fatti::fileMonete.size()> monete;

// Everything is drawn this large and then reduced: the reduction is what antialiases the
// fine relief, which QPainter alone would smear at 70 pixels.
inline constexpr int latoDisegno = 1024;

// One coin, face up, filling a transparent square of `lato` pixels. `semplice` keeps only
// the metals and the numeral, for icons too small to show anything else.
QImage disegnaMoneta(const Moneta &moneta, int lato, bool semplice);

} // namespace soldelle::disegno
