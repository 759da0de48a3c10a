// How light falls on a coin's metal: a curved, slightly shiny surface lit from the top left,
// shapes raised from the field or cut into it, and the bevelled rim. The outlines are left
// to forme.h; which metal goes where, and where each shape sits, to moneta.h.
#pragma once

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPainterPath>

namespace soldelle::disegno {

// An alloy, as the light of a window would show it.
struct Metallo {
    QColor luce;
    QColor base;
    QColor ombra;
};

QColor mescola(const QColor &a, const QColor &b, double quanto);

// The coin's metal lit from the top left, as a curved, slightly shiny surface.
QBrush superficie(const Metallo &m, double raggio);

// A raised shape: a shadowed flank towards the bottom right, a lit edge towards the top
// left, and a polished top that catches more light than the field around it.
void inRilievo(QPainter &p, const QPainterPath &forma, const Metallo &m, double altezza, double forza = 1);

// A shape cut into the metal: the reverse lighting of a relief.
void inciso(QPainter &p, const QPainterPath &forma, const Metallo &m, double profondita);

// A bevelled ring: lit on the side facing the light, dark on the other.
void bordo(QPainter &p, double esterno, double interno, const Metallo &m, int tacche);

} // namespace soldelle::disegno
