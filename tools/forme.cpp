/*
 * Builds outlines as painter paths without drawing them. The y axis points down, so an angle of
 * minus a quarter turn is the top. Rings and rim bands are two closed outlines in one path, and
 * odd-even filling leaves the inner one empty. Texts are traced at an arbitrary size and position,
 * then adatta scales and centres them by their bounding box.
 */
#include "forme.h"

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soldelle::disegno {

QPainterPath cerchio(QPointF centro, double raggio)
{
    QPainterPath percorso;
    percorso.addEllipse(centro, raggio, raggio);
    return percorso;
}

QPainterPath anello(double esterno, double interno)
{
    QPainterPath percorso = cerchio({}, esterno);
    percorso.addEllipse(QPointF(), interno, interno);
    percorso.setFillRule(Qt::OddEvenFill);
    return percorso;
}

// Traced point by point rather than cut with QPainterPath's boolean operations, which turn
// the circle's arcs between the bites into straight lines. At the drawing's size a point
// every tenth of a degree is finer than a pixel.
QPainterPath sagoma(double raggio, int tacche, double profondita)
{
    if (tacche == 0)
        return cerchio({}, raggio);
    // The bite's radius, chosen so that it reaches `profondita` inside `raggio`. For the edge it
    // is 1.095 - (1 - 0.075) = 0.17, and at the bite's middle r becomes 1.095 - 0.17 = 0.925.
    const double morso = centroTacche - (raggio - profondita);
    const double passo = 2 * std::numbers::pi / tacche;
    constexpr int punti = 3600;
    QPolygonF contorno;
    for (int punto = 0; punto < punti; ++punto) {
        const double angolo = 2 * std::numbers::pi * punto / punti;
        // The angle from the nearest bite's centre, the first bite being at the top.
        const double dalla = std::remainder(angolo + std::numbers::pi / 2, passo);
        // How far the bite's centre lies from the ray through this point. Below `morso` the ray
        // meets the bite and r takes the nearer crossing; the same test keeps the square root's
        // argument positive.
        const double laterale = centroTacche * std::sin(dalla);
        double r = raggio;
        if (std::abs(laterale) < morso)
            r = std::min(r, centroTacche * std::cos(dalla) - std::sqrt(morso * morso - laterale * laterale));
        contorno << QPointF(r * std::cos(angolo), r * std::sin(angolo));
    }
    QPainterPath percorso;
    percorso.addPolygon(contorno);
    percorso.closeSubpath();
    return percorso;
}

QPainterPath fascia(double esterno, double profonditaEsterno, double interno, int tacche)
{
    QPainterPath percorso = sagoma(esterno, tacche, profonditaEsterno);
    percorso.addPath(sagoma(interno, tacche, taccaCampo));
    percorso.setFillRule(Qt::OddEvenFill);
    return percorso;
}

QFont carattere(const QString &famiglia)
{
    QFont font(famiglia);
    font.setBold(true);
    font.setPixelSize(200);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QPainterPath scritta(const QString &testo, const QFont &font, const QRectF &riquadro)
{
    QPainterPath percorso;
    percorso.addText(0, 0, font, testo);
    return adatta(percorso, riquadro);
}

QPainterPath stella(QPointF centro, double raggio)
{
    QPainterPath percorso;
    for (int punta = 0; punta < 10; ++punta) {
        // Tips and hollows alternate every 36 degrees: the first tip is at the top, the next
        // vertex at -54 degrees with 0.42 of the radius.
        const double r = punta % 2 == 0 ? raggio : raggio * 0.42;
        const double angolo = -std::numbers::pi / 2 + punta * std::numbers::pi / 5;
        const QPointF punto = centro + QPointF(r * std::cos(angolo), r * std::sin(angolo));
        if (punta == 0)
            percorso.moveTo(punto);
        else
            percorso.lineTo(punto);
    }
    percorso.closeSubpath();
    return percorso;
}

QPainterPath adatta(const QPainterPath &percorso, const QRectF &riquadro)
{
    const QRectF box = percorso.boundingRect();
    const double scala = std::min(riquadro.width() / box.width(), riquadro.height() / box.height());
    QTransform t;
    // Each call acts before those already made: a point is first shifted so that the outline's
    // centre is the origin, then scaled, then carried to the centre of `riquadro`.
    t.translate(riquadro.center().x(), riquadro.center().y());
    t.scale(scala, scala);
    t.translate(-box.center().x(), -box.center().y());
    return t.map(percorso);
}

} // namespace soldelle::disegno
