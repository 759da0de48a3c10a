#include "figure.h"

#include "fatti.h"
#include "monetepronte.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace soldelle {

// At the design size on a screen of ratio 1, the compiled pixels of the GIF
// already scaled to the slot; otherwise the GIF while that has the pixels,
// else the smallest larger drawing there is (the largest, past them all),
// each decoded the first time it is needed and scaled by the label.
QPixmap Figure::perMoneta(const QString &gif, int lato)
{
    const auto *pronta = immaginePronta(gif.toStdString());
    const bool compilata = pronta && pronta->lato == lato;
    QString scelta = gif;
    if (compilata) {
        scelta = QStringLiteral("%1@%2").arg(gif).arg(lato);
    } else if (const QSize misura =
                   pronta ? QSize(pronta->larghezza, pronta->altezza) : QImageReader(gif).size();
               std::min(misura.width(), misura.height()) < lato) {
        const auto &lati = fatti::latiGrandi; // smallest first
        const auto basta = std::min(
            std::size_t(std::lower_bound(lati.begin(), lati.end(), lato) - lati.begin()), lati.size() - 1);
        const auto &gif1x = fatti::risorseMonete;
        const auto moneta = std::find_if(gif1x.begin(), gif1x.end(), [&gif](const char *risorsa) {
            return gif == QLatin1String(risorsa);
        });
        if (moneta != gif1x.end())
            scelta = QLatin1String(fatti::risorseGrandi[std::size_t(moneta - gif1x.begin())][basta]);
    }
    auto [figura, nuova] = figure.try_emplace(scelta);
    if (nuova && compilata)
        figura->second = QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(pronta->pixel), lato, lato,
                                                   lato * 4, QImage::Format_ARGB32_Premultiplied));
    else if (nuova)
        figura->second.load(scelta);
    return figura->second;
}

} // namespace soldelle
