#include "tavolozza.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace soldelle::disegno {

namespace {

// The window's face colour: GIF transparency is all or nothing, so the soft edge is
// blended against what the coin most often lies on.
constexpr QRgb sfondo = qRgb(0xef, 0xef, 0xef);
// Edge pixels covered less than this are dropped rather than shown as a grey fringe.
constexpr int coperturaMinima = 100;

struct Colore {
    int r, g, b;
};

int distanza(const Colore &a, const Colore &b)
{
    // Green weighs most, blue least, as the eye tells shades apart.
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// The palette entry the eye finds closest to the colour; the first of them on a tie.
std::size_t piuVicino(const Colore &c, const std::vector<Colore> &tavolozza)
{
    const auto vicino =
        std::ranges::min_element(tavolozza, {}, [&](const Colore &voce) { return distanza(c, voce); });
    return static_cast<std::size_t>(vicino - tavolozza.begin());
}

// Median cut gives a palette that follows where the colours are; a few rounds of k-means
// then move each entry to the middle of the pixels it ends up serving, which is what
// removes the banding on the gradients.
std::vector<Colore> tavolozzaPer(std::vector<Colore> colori, std::size_t quanti)
{
    struct Scatola {
        std::size_t da, a;
    };
    auto canaleLargo = [&](const Scatola &s, int &larghezza) {
        std::array<int, 3> minimo{255, 255, 255}, massimo{0, 0, 0};
        for (std::size_t i = s.da; i < s.a; ++i) {
            const std::array<int, 3> c{colori[i].r, colori[i].g, colori[i].b};
            for (int k = 0; k < 3; ++k) {
                minimo[k] = std::min(minimo[k], c[k]);
                massimo[k] = std::max(massimo[k], c[k]);
            }
        }
        int canale = 0;
        for (int k = 1; k < 3; ++k)
            if (massimo[k] - minimo[k] > massimo[canale] - minimo[canale])
                canale = k;
        larghezza = massimo[canale] - minimo[canale];
        return canale;
    };
    auto valore = [](const Colore &c, int canale) { return canale == 0 ? c.r : canale == 1 ? c.g : c.b; };

    std::vector<Scatola> scatole{{0, colori.size()}};
    while (scatole.size() < quanti) {
        std::size_t scelta = scatole.size();
        long migliore = 0;
        int canaleScelto = 0;
        for (std::size_t i = 0; i < scatole.size(); ++i) {
            int larghezza = 0;
            const int canale = canaleLargo(scatole[i], larghezza);
            const long peso = static_cast<long>(larghezza) * static_cast<long>(scatole[i].a - scatole[i].da);
            if (larghezza > 0 && peso > migliore) {
                migliore = peso;
                scelta = i;
                canaleScelto = canale;
            }
        }
        if (scelta == scatole.size())
            break; // every box holds a single colour
        Scatola &s = scatole[scelta];
        const auto inizio = colori.begin() + static_cast<long>(s.da);
        const auto fine = colori.begin() + static_cast<long>(s.a);
        std::sort(inizio, fine, [&](const Colore &x, const Colore &y) {
            return valore(x, canaleScelto) < valore(y, canaleScelto);
        });
        // Split at the median, but never between two equal values.
        std::size_t meta = s.da + (s.a - s.da) / 2;
        while (meta > s.da && valore(colori[meta - 1], canaleScelto) == valore(colori[meta], canaleScelto))
            --meta;
        if (meta == s.da) {
            meta = s.da + (s.a - s.da) / 2;
            while (meta < s.a && valore(colori[meta - 1], canaleScelto) == valore(colori[meta], canaleScelto))
                ++meta;
        }
        const Scatola seconda{meta, s.a};
        s.a = meta;
        scatole.push_back(seconda);
    }

    std::vector<Colore> tavolozza;
    for (const Scatola &s : scatole) {
        long r = 0, g = 0, b = 0;
        for (std::size_t i = s.da; i < s.a; ++i) {
            r += colori[i].r;
            g += colori[i].g;
            b += colori[i].b;
        }
        const long n = static_cast<long>(s.a - s.da);
        tavolozza.push_back({static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)});
    }

    for (int giro = 0; giro < 12; ++giro) {
        std::vector<std::array<long, 4>> somme(tavolozza.size(), {0, 0, 0, 0});
        for (const Colore &c : colori) {
            const std::size_t vicino = piuVicino(c, tavolozza);
            somme[vicino][0] += c.r;
            somme[vicino][1] += c.g;
            somme[vicino][2] += c.b;
            ++somme[vicino][3];
        }
        for (std::size_t k = 0; k < tavolozza.size(); ++k)
            if (const long n = somme[k][3]; n > 0)
                tavolozza[k] = {static_cast<int>((somme[k][0] + n / 2) / n),
                                static_cast<int>((somme[k][1] + n / 2) / n),
                                static_cast<int>((somme[k][2] + n / 2) / n)};
    }
    return tavolozza;
}

} // namespace

Indicizzata quantizza(const QImage &immagine)
{
    const QImage sorgente = immagine.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Indicizzata risultato;
    risultato.larghezza = sorgente.width();
    risultato.altezza = sorgente.height();

    std::vector<Colore> colori;
    std::vector<int> quale(static_cast<std::size_t>(sorgente.width() * sorgente.height()), -1);
    for (int y = 0; y < sorgente.height(); ++y) {
        const QRgb *riga = reinterpret_cast<const QRgb *>(sorgente.constScanLine(y));
        for (int x = 0; x < sorgente.width(); ++x) {
            const QRgb pixel = riga[x];
            const int alfa = qAlpha(pixel);
            if (alfa < coperturaMinima)
                continue;
            // Premultiplied: what shows through is the background times the uncovered part.
            auto piatto = [&](int colore, int dietro) {
                return colore + (dietro * (255 - alfa) + 127) / 255;
            };
            quale[static_cast<std::size_t>(y * sorgente.width() + x)] = static_cast<int>(colori.size());
            colori.push_back({piatto(qRed(pixel), qRed(sfondo)), piatto(qGreen(pixel), qGreen(sfondo)),
                              piatto(qBlue(pixel), qBlue(sfondo))});
        }
    }

    const std::vector<Colore> tavolozza = tavolozzaPer(colori, indiceTrasparente);
    for (std::size_t k = 0; k < tavolozza.size(); ++k)
        risultato.tavolozza[k] = {static_cast<GifByteType>(tavolozza[k].r),
                                  static_cast<GifByteType>(tavolozza[k].g),
                                  static_cast<GifByteType>(tavolozza[k].b)};
    // A viewer that ignores transparency still shows the window's grey around the coin.
    risultato.tavolozza[indiceTrasparente] = {static_cast<GifByteType>(qRed(sfondo)),
                                              static_cast<GifByteType>(qGreen(sfondo)),
                                              static_cast<GifByteType>(qBlue(sfondo))};

    risultato.indici.resize(quale.size(), indiceTrasparente);
    for (std::size_t i = 0; i < quale.size(); ++i) {
        if (quale[i] < 0)
            continue;
        const Colore &c = colori[static_cast<std::size_t>(quale[i])];
        risultato.indici[i] = static_cast<GifPixelType>(piuVicino(c, tavolozza));
    }
    return risultato;
}

} // namespace soldelle::disegno
