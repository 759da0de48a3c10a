#include "figure.h"

#include "fatti.h"
#include "monetepronte.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace soldelle {

QPixmap figuraPronta(const std::uint32_t *pixel, int lato)
{
    return QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(pixel), lato, lato, lato * 4,
                                     QImage::Format_ARGB32_Premultiplied));
}

// At the design size on a screen of ratio 1, the compiled pixels of the GIF
// already scaled to the slot; otherwise the GIF while that has the pixels,
// else the smallest larger drawing there is (the largest, past them all),
// each decoded the first time it is needed and scaled by the label.
QPixmap Figure::perMoneta(std::size_t posto, int lato)
{
    const char *gif = fatti::risorseMonete.at(posto);
    const auto *pronta = immaginePronta(gif);
    const bool compilata = pronta && pronta->lato == lato;
    const char *scelta = gif;
    if (!compilata) {
        if (const QSize misura = pronta ? QSize(pronta->larghezza, pronta->altezza)
                                        : QImageReader(QString::fromLatin1(gif)).size();
            std::min(misura.width(), misura.height()) < lato) {
            const auto &lati = fatti::latiGrandi; // smallest first
            const auto basta =
                std::min(std::size_t(std::lower_bound(lati.begin(), lati.end(), lato) - lati.begin()),
                         lati.size() - 1);
            scelta = fatti::risorseGrandi[posto][basta];
        }
    }
    auto [figura, nuova] = figure.try_emplace({scelta, compilata});
    if (nuova && compilata)
        figura->second = figuraPronta(pronta->pixel, lato);
    else if (nuova)
        figura->second.load(QLatin1String(scelta));
    return figura->second;
}

} // namespace soldelle
