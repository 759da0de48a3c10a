// The outlines a coin is drawn from, in the drawing's units (the coin's radius is 1): circles
// and rings, the edge with or without its notches, a text and a star, and any outline fitted
// into a box. How they are lit is left to rilievo.h, where they sit on the face to moneta.h.
#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace soldelle::disegno {

QPainterPath cerchio(QPointF centro, double raggio);
QPainterPath anello(double esterno, double interno);

// A notched edge is bitten by round notches, evenly spaced, the first at the top. Every
// outline of the edge takes its bites from the same centres, just outside the coin, so the
// bands of the rim bend round each notch as the metal does; `profondita` says how far the
// bite of an outline reaches in. The rim narrows in a notch, since the field bites less
// deep: a field notched as deep as the edge would cut into the stars.
inline constexpr double centroTacche = 1.095;
inline constexpr double taccaBordo = 0.075;
inline constexpr double taccaCampo = 0.03;

QPainterPath sagoma(double raggio, int tacche, double profondita);
// The band of the rim between two outlines, the inner one wholly inside the outer.
QPainterPath fascia(double esterno, double profonditaEsterno, double interno, int tacche);

QFont carattere(const QString &famiglia);
// A text as an outline, centred in the box and as large as the box allows.
QPainterPath scritta(const QString &testo, const QFont &font, const QRectF &riquadro);
QPainterPath stella(QPointF centro, double raggio);

// The outline scaled evenly to fill as much of the box as it can, centred in it.
QPainterPath adatta(const QPainterPath &percorso, const QRectF &riquadro);

} // namespace soldelle::disegno
