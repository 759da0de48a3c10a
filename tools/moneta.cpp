/*
 * Draws one coin's face from back to front, each step painting over the last: dark blank, rim,
 * field, the inner disc of a two-metal coin, then map or globe, stars and lettering. disegnaMoneta
 * sets up coordinates in which the coin is a circle of radius 1 around the origin, and the helpers
 * rely on that scale. Those that turn or clip the painter restore it before returning. The pixel
 * sizes in the table of coins play no part in the drawing.
 */
#include "moneta.h"

#include "europa.h"
#include "forme.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace soldelle::disegno {

namespace {

// The three alloys, as the light of a window would show them.
const Metallo oro{QColor(0xf8, 0xe6, 0x9c), QColor(0xcf, 0xa9, 0x4c), QColor(0x6e, 0x50, 0x14)};
const Metallo argento{QColor(0xf6, 0xf6, 0xf3), QColor(0xb9, 0xbb, 0xb8), QColor(0x5c, 0x5e, 0x5d)};
const Metallo rame{QColor(0xf4, 0xb0, 0x86), QColor(0xb5, 0x62, 0x38), QColor(0x5e, 0x2a, 0x12)};

// Inside the metal's raised rim, the face proper.
constexpr double raggioCampo = 0.90;

// The twelve stars sit at both ends of six parallel lines that cross the face; `giro`
// turns the whole pattern, as the small cents wear it slanted.
void stelle(QPainter &p, const Metallo &m, double raggio, double giro, double dimensione)
{
    p.save();
    p.rotate(giro);
    const double spessore = 0.012;
    for (int linea = 0; linea < 6; ++linea) {
        // Measured from the vertical, from 16 degrees for the first line to 73.5 for the last. The
        // sine stays positive, so before the turn the whole pattern lies right of the centre.
        const double angolo = (16.0 + 11.5 * linea) * std::numbers::pi / 180;
        const double x = raggio * std::sin(angolo);
        const double y = raggio * std::cos(angolo);
        const double margine = dimensione * 1.6;
        QPainterPath tratto;
        tratto.addRect(QRectF(x - spessore / 2, -y + margine, spessore, 2 * (y - margine)));
        inciso(p, tratto, m, 0.006);
        for (const double yStella : {-y, y}) {
            // Stars stay upright whatever the turn of their lines.
            const QPointF centro = QTransform().rotate(giro).map(QPointF(x, yStella));
            // The painter goes back to unturned axes here, so the centre has to carry the turn
            // itself. Both must use the same angle, or the stars would leave the ends of their
            // lines.
            p.save();
            p.rotate(-giro);
            inRilievo(p, stella(centro, dimensione), m, 0.014);
            p.restore();
        }
    }
    p.restore();
}

void globo(QPainter &p, QPointF centro, double raggio, const Metallo &m)
{
    const QPainterPath sfera = cerchio(centro, raggio);
    inRilievo(p, sfera, m, 0.012, 0.55);
    p.save();
    // The parallels are drawn the full width of the sphere and the box of the lands has corners
    // outside it, so both need the clip.
    p.setClipPath(sfera);
    QPen meridiano(mescola(m.base, m.ombra, 0.45), 0.008);
    p.setPen(meridiano);
    p.setBrush(Qt::NoBrush);
    for (const double k : {0.35, 0.75})
        p.drawEllipse(centro, raggio * k, raggio);
    for (const double k : {-0.5, 0.0, 0.5})
        p.drawLine(QPointF(centro.x() - raggio, centro.y() + k * raggio),
                   QPointF(centro.x() + raggio, centro.y() + k * raggio));
    p.setPen(Qt::NoPen);
    const QRectF terre(centro.x() - raggio * 0.95, centro.y() - raggio * 0.85, raggio * 1.5, raggio * 1.6);
    inRilievo(p, mappa(terre), m, 0.012, 0.8);
    p.restore();
    // Drawn after the restore, since the clip would cut off whatever the engraving puts outside
    // the sphere's edge.
    inciso(p, anello(raggio, raggio - 0.01), m, 0.006);
}

} // namespace

// The order must stay that of fatti::fileMonete: the program's main uses the same position to name
// the larger pictures, and draws the icons from the first entry. A coin of a single metal has no
// ring and a centre radius of 0, which is not read.
const std::array<Moneta, fatti::fileMonete.size()> monete{{
    {fatti::fileMonete[0], 70, 69, "2", Faccia::mappa, &argento, &oro, 0.70, 0},
    {fatti::fileMonete[1], 70, 69, "1", Faccia::mappa, &oro, &argento, 0.68, 0},
    {fatti::fileMonete[2], 69, 70, "50", Faccia::mappa, nullptr, &oro, 0, 0},
    {fatti::fileMonete[3], 69, 69, "20", Faccia::mappa, nullptr, &oro, 0, 7},
    {fatti::fileMonete[4], 68, 70, "10", Faccia::mappa, nullptr, &oro, 0, 0},
    {fatti::fileMonete[5], 65, 65, "5", Faccia::globo, nullptr, &rame, 0, 0},
    {fatti::fileMonete[6], 63, 63, "2", Faccia::globo, nullptr, &rame, 0, 0},
    {fatti::fileMonete[7], 74, 72, "1", Faccia::globo, nullptr, &rame, 0, 0},
}};

QImage disegnaMoneta(const Moneta &moneta, int lato, bool semplice)
{
    QImage tela(lato, lato, QImage::Format_ARGB32_Premultiplied);
    tela.fill(Qt::transparent);
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);
    // Moved first, while the units are still pixels, then scaled so that 1 is half the side: at
    // 1024 pixels, 0.01 is about 5 pixels.
    p.translate(lato / 2.0, lato / 2.0);
    p.scale(lato / 2.0, lato / 2.0);
    p.setPen(Qt::NoPen);

    const Metallo &fuori = moneta.anello ? *moneta.anello : *moneta.centro;
    const Metallo &dentro = *moneta.centro;
    const bool bimetallica = moneta.anello != nullptr;

    p.fillPath(sagoma(1.0, moneta.tacche, taccaBordo), mescola(fuori.base, fuori.ombra, 0.9));
    bordo(p, 0.985, raggioCampo, fuori, moneta.tacche);
    p.fillPath(sagoma(raggioCampo, moneta.tacche, taccaCampo), superficie(fuori, raggioCampo));
    if (bimetallica) {
        p.fillPath(cerchio({}, moneta.raggioCentro), superficie(dentro, moneta.raggioCentro));
        // The seam between the two metals.
        inciso(p, anello(moneta.raggioCentro + 0.006, moneta.raggioCentro - 0.006), dentro, 0.008);
    }

    const QFont cifre = carattere(QStringLiteral("DejaVu Sans"));
    const QFont lettere = carattere(QStringLiteral("Liberation Sans"));
    const QString cifra = QString::fromLatin1(moneta.cifra);
    const bool dueCifre = cifra.size() > 1;

    if (semplice) {
        const QRectF riquadro =
            dueCifre ? QRectF(-0.62, -0.40, 1.24, 0.80) : QRectF(-0.40, -0.52, 0.80, 1.04);
        inRilievo(p, scritta(cifra, cifre, riquadro), dentro, 0.035);
        return tela;
    }

    if (moneta.faccia == Faccia::mappa) {
        // The clip keeps the map off the seam: with a centre of 0.70 it ends at 0.67, while the
        // corner of the map's box lies 0.84 from the origin.
        const double campo = bimetallica ? moneta.raggioCentro - 0.03 : raggioCampo;
        p.save();
        p.setClipPath(cerchio({}, campo));
        const QRectF terre =
            bimetallica ? QRectF(-0.70, -0.46, 0.66, 0.80) : QRectF(-0.86, -0.56, 0.80, 0.96);
        inRilievo(p, mappa(terre), dentro, 0.012, 0.6);
        p.restore();
        // Halfway across the outer ring: (0.70 + 0.90) / 2 = 0.80 for the first coin, 0.79 for the
        // second.
        const double raggioStelle = bimetallica ? (moneta.raggioCentro + raggioCampo) / 2 : 0.80;
        stelle(p, fuori, raggioStelle, 0, bimetallica ? 0.064 : 0.056);
        if (bimetallica) {
            inRilievo(p, scritta(cifra, cifre, QRectF(0.02, -0.50, 0.44, 0.72)), dentro, 0.042);
            inRilievo(p, scritta(QStringLiteral("EURO"), lettere, QRectF(-0.04, 0.30, 0.56, 0.15)), dentro,
                      0.016);
        } else {
            // Two digits start at -0.20, inside the map's box, which ends at -0.06, so the numeral
            // has to be drawn after the map.
            const QRectF riquadro =
                dueCifre ? QRectF(-0.20, -0.56, 0.86, 0.62) : QRectF(0.02, -0.56, 0.44, 0.66);
            inRilievo(p, scritta(cifra, cifre, riquadro), dentro, 0.042);
            inRilievo(p, scritta(QStringLiteral("EURO"), lettere, QRectF(-0.02, 0.14, 0.56, 0.15)), dentro,
                      0.016);
            inRilievo(p, scritta(QStringLiteral("CENT"), lettere, QRectF(-0.02, 0.34, 0.56, 0.15)), dentro,
                      0.016);
        }
    } else {
        // The globe spans x from -0.70 to -0.02 and y from -0.68 to 0, which leaves the right side
        // to the numeral and the space below to the words.
        globo(p, QPointF(-0.36, -0.34), 0.34, dentro);
        stelle(p, dentro, 0.80, -40, 0.056);
        inRilievo(p, scritta(cifra, cifre, QRectF(0.02, -0.50, 0.56, 0.86)), dentro, 0.042);
        inRilievo(p, scritta(QStringLiteral("EURO"), lettere, QRectF(-0.74, 0.10, 0.62, 0.16)), dentro,
                  0.016);
        inRilievo(p, scritta(QStringLiteral("CENT"), lettere, QRectF(-0.74, 0.32, 0.62, 0.16)), dentro,
                  0.016);
    }
    return tela;
}

} // namespace soldelle::disegno
