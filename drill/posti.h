// The page's arrangements for windows of other shapes than the desktop
// window's: upright (a phone or a tablet held so) and lying wide (a phone
// held sideways), each the controls of the layout table placed again in a
// window of its own, checked at compile time: every control placed once,
// nothing overlapping, every key taking a finger. Plain C++ like the table;
// choosing an arrangement by the window's shape, and drawing it, is the
// page's. The desktop window keeps the table's own arrangement.
#pragma once

#include "disposizione.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace soldelle::disposizione {

// The page's arrangement for a window taller than wide, a phone or a tablet
// held upright: the same controls placed again in a window of its own, in
// twips, the coins as one heap that keeps the shape it has above, every other
// control in a row wholly above or below the heap's area. The page stretches
// this window to fill its own (never below this size), the heap's area
// taking what the height gives beyond the rows; the desktop window keeps the
// arrangement above.
struct Posto {
    const char *nome; // a row of voci, or mucchio
    int sinistra, alto, larghezza, altezza;
    double punti = 0;     // 0: the row's own size
    unsigned opzioni = 0; // centrato or aDestra, here whatever the row's own
};

inline constexpr std::string_view mucchio = "mucchio"; // the coins' area
inline constexpr int larghezzaVerticale = 320 * twipsPerPixel;
inline constexpr int altezzaVerticale = 620 * twipsPerPixel;
// The least side of a key a finger hits surely, in CSS pixels.
inline constexpr int latoDito = 44;

// clang-format off
inline constexpr std::array verticale = {
    //     name         left   top  width height points  options
    Posto{"Label1",      120,    60,  4560,  600, 11.25},
    Posto{"Text4",       120,   750,   450,  390},
    Posto{"Label2",     1560,   780,   960,  330, 0, aDestra},
    Posto{"Text5",      2550,   750,   540,  390},
    Posto{"Label3",     3240,   780,   870,  330, 0, aDestra},
    Posto{"Text6",      4140,   750,   540,  390},
    Posto{"mucchio",     120,  1230,  4560, 2490},
    Posto{"Text2",       120,  3810,  4560,  660, 0, centrato},
    Posto{"Text3",       120,  4560,  3750,  660},
    Posto{"Command14",  3960,  4560,   720,  660, 13},
    // The keypad as a telephone's: three columns, the highest digits on top.
    Posto{"Command8",    120,  5310,  1470,  660, 15},
    Posto{"Command9",   1665,  5310,  1470,  660, 15},
    Posto{"Command10",  3210,  5310,  1470,  660, 15},
    Posto{"Command5",    120,  6060,  1470,  660, 15},
    Posto{"Command6",   1665,  6060,  1470,  660, 15},
    Posto{"Command7",   3210,  6060,  1470,  660, 15},
    Posto{"Command2",    120,  6810,  1470,  660, 15},
    Posto{"Command3",   1665,  6810,  1470,  660, 15},
    Posto{"Command4",   3210,  6810,  1470,  660, 15},
    Posto{"Command11",   120,  7560,  1470,  660, 15},
    Posto{"Command12",  1665,  7560,  1470,  660, 15},
    Posto{"Command1",   3210,  7560,  1470,  660, 13},
    Posto{"Text7",       120,  8310,  2220,  660},
    Posto{"Command13",  2460,  8310,  2220,  660},
    Posto{"Label4",      120,  9030,  2250,  240},
};
// clang-format on

// The box the coin slots of voci take together: the heap drawn in its area.
struct Riquadro {
    int sinistra, alto, larghezza, altezza;
};
constexpr Riquadro riquadroMonete()
{
    int sinistra = larghezzaFinestra, alto = altezzaFinestra, destra = 0, basso = 0;
    for (const auto &v : voci)
        if (v.tipo == immagine) {
            sinistra = std::min(sinistra, v.sinistra);
            alto = std::min(alto, v.alto);
            destra = std::max(destra, v.sinistra + v.larghezza);
            basso = std::max(basso, v.alto + v.altezza);
        }
    return {sinistra, alto, destra - sinistra, basso - alto};
}

// Where the named place is in an arrangement; posti.size() when it has none.
template <std::size_t n>
constexpr std::size_t postoIn(const std::array<Posto, n> &posti, std::string_view nome)
{
    std::size_t i = 0;
    while (i < posti.size() && std::string_view(posti[i].nome) != nome)
        ++i;
    return i;
}

constexpr std::size_t postoVerticale(std::string_view nome)
{
    return postoIn(verticale, nome);
}

constexpr bool sovrapposti(const Posto &p, const Posto &q)
{
    return p.sinistra < q.sinistra + q.larghezza && q.sinistra < p.sinistra + p.larghezza &&
           p.alto < q.alto + q.altezza && q.alto < p.alto + p.altezza;
}

// In an arrangement of the page, every control the page shows has one
// place, and the heap one area; each place names one of them; all lie
// inside the arrangement's window, none on another; every button takes a
// finger.
template <std::size_t n>
constexpr bool completa(const std::array<Posto, n> &posti, int larghezza, int altezza)
{
    if (postoIn(posti, mucchio) == posti.size())
        return false;
    for (const auto &v : voci) {
        const bool mostrato = v.tipo != immagine && std::string_view(v.nome) != nome(Controllo::Text1);
        if (mostrato != (postoIn(posti, v.nome) < posti.size()))
            return false;
    }
    for (std::size_t i = 0; i < posti.size(); ++i) {
        const Posto &p = posti[i];
        if (std::string_view(p.nome) != mucchio && posizione(p.nome) == voci.size())
            return false;
        if (postoIn(posti, p.nome) != i)
            return false;
        if (p.sinistra < 0 || p.alto < 0 || p.larghezza <= 0 || p.altezza <= 0 ||
            p.sinistra + p.larghezza > larghezza || p.alto + p.altezza > altezza)
            return false;
        if (posizione(p.nome) < voci.size() && voci[posizione(p.nome)].tipo == pulsante &&
            (pixel(p.larghezza) < latoDito || pixel(p.altezza) < latoDito))
            return false;
        for (std::size_t k = 0; k < i; ++k)
            if (sovrapposti(p, posti[k]))
                return false;
    }
    return true;
}

// Upright, besides: no control beside the heap's area, whose height is what
// the page's window gives beyond the rows.
constexpr bool verticaleCompleta()
{
    if (!completa(verticale, larghezzaVerticale, altezzaVerticale))
        return false;
    const Posto &area = verticale[postoVerticale(mucchio)];
    for (const Posto &p : verticale)
        if (&p != &area && p.alto < area.alto + area.altezza && area.alto < p.alto + p.altezza)
            return false;
    return true;
}
static_assert(verticaleCompleta());

// The page's arrangement for a short window lying wide, a phone held
// sideways: the heap's column on the left, with the task above it across
// the window, the counts above the heap and the feedback and the verdict
// below it; the keypad's column on the right, the entry on top and "Ancora"
// beside the verdict. The page stretches this window to fill its own (never
// below this size): every height and the keypad's column grow with the
// window's height, the heap's column takes what the width gives beyond, its
// controls in proportion. The page takes it for a window at least this
// window's shape wide and at most altezzaMassimaOrizzontale CSS pixels high.
inline constexpr int larghezzaOrizzontale = 640 * twipsPerPixel;
inline constexpr int altezzaOrizzontale = 360 * twipsPerPixel;
inline constexpr int altezzaMassimaOrizzontale = 500;

// clang-format off
inline constexpr std::array orizzontale = {
    //     name         left   top  width height points  options
    Posto{"Label1",      120,    90,  9360,  450, 11.25},
    Posto{"Text4",       120,   630,   450,  390},
    Posto{"Label2",     2790,   660,  1080,  330, 0, aDestra},
    Posto{"Text5",      3930,   630,   540,  390},
    Posto{"Label3",     4560,   660,  1080,  330, 0, aDestra},
    Posto{"Text6",      5700,   630,   540,  390},
    Posto{"mucchio",     120,  1110,  6120, 3210},
    Posto{"Text2",       120,  4410,  2400,  660, 0, centrato},
    Posto{"Text7",      2610,  4410,  3630,  660},
    Posto{"Label4",      120,  5130,  1800,  240},
    Posto{"Text3",      6420,   630,  2010,  660},
    Posto{"Command14",  8520,   630,   960,  660, 13},
    // The keypad as upright, a telephone's.
    Posto{"Command8",   6420,  1380,   960,  660, 15},
    Posto{"Command9",   7470,  1380,   960,  660, 15},
    Posto{"Command10",  8520,  1380,   960,  660, 15},
    Posto{"Command5",   6420,  2130,   960,  660, 15},
    Posto{"Command6",   7470,  2130,   960,  660, 15},
    Posto{"Command7",   8520,  2130,   960,  660, 15},
    Posto{"Command2",   6420,  2880,   960,  660, 15},
    Posto{"Command3",   7470,  2880,   960,  660, 15},
    Posto{"Command4",   8520,  2880,   960,  660, 15},
    Posto{"Command11",  6420,  3630,   960,  660, 15},
    Posto{"Command12",  7470,  3630,   960,  660, 15},
    Posto{"Command1",   8520,  3630,   960,  660, 13},
    Posto{"Command13",  6420,  4410,  3060,  660},
};
// clang-format on

// Where a place lies across the window lying wide: in the heap's column,
// whose right edge is the heap's area's; in the keypad's column, right of
// it; or across both, a row that no other place shares.
enum class Colonna { mucchio, tastiera, traverso };
constexpr Colonna colonna(const Posto &p)
{
    const Posto &area = orizzontale[postoIn(orizzontale, mucchio)];
    const int margine = area.sinistra + area.larghezza;
    if (p.sinistra + p.larghezza <= margine)
        return Colonna::mucchio;
    return p.sinistra >= margine ? Colonna::tastiera : Colonna::traverso;
}

// Lying wide, besides: a place across both columns is a row of its own, so
// the heap's column can grow under it without meeting it.
constexpr bool orizzontaleCompleta()
{
    if (!completa(orizzontale, larghezzaOrizzontale, altezzaOrizzontale))
        return false;
    if (larghezzaOrizzontale <= altezzaOrizzontale || pixel(altezzaOrizzontale) > altezzaMassimaOrizzontale)
        return false;
    for (const Posto &p : orizzontale)
        if (colonna(p) == Colonna::traverso)
            for (const Posto &q : orizzontale)
                if (&q != &p && p.alto < q.alto + q.altezza && q.alto < p.alto + p.altezza)
                    return false;
    return true;
}
static_assert(orizzontaleCompleta());

} // namespace soldelle::disposizione
