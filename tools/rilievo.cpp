/*
 * Paints metal relief with flat fills and gradients, taking every shade from one Metallo by mixing
 * its base towards luce or ombra. Light comes from the top left, so offsets towards negative x and
 * y (up and left) show one side of a shape and positive ones the other. Later fills cover earlier
 * ones, which makes the painting order part of the result.
 */
#include "rilievo.h"

#include "forme.h"

#include <QLinearGradient>
#include <QPen>
#include <QRadialGradient>

namespace soldelle::disegno {

QColor mescola(const QColor &a, const QColor &b, double quanto)
{
    // With quanto 0 this is a, with 1 it is b; red 0.2 and 0.6 at 0.75 give 0.5. Nothing clamps
    // quanto.
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * quanto),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * quanto),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * quanto),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * quanto));
}

QBrush superficie(const Metallo &m, double raggio)
{
    // The rim point farthest from the centre lies about 1.57 radii away, so 1.7 covers the whole
    // coin.
    QRadialGradient luce(QPointF(-0.35 * raggio, -0.45 * raggio), 1.7 * raggio,
                         QPointF(-0.45 * raggio, -0.55 * raggio));
    luce.setColorAt(0.0, mescola(m.base, m.luce, 0.75));
    luce.setColorAt(0.45, m.base);
    luce.setColorAt(1.0, mescola(m.base, m.ombra, 0.45));
    return luce;
}

void inRilievo(QPainter &p, const QPainterPath &forma, const Metallo &m, double altezza, double forza)
{
    const QColor ombra = mescola(m.base, m.ombra, forza);
    constexpr int passi = 6;
    for (int passo = passi; passo >= 1; --passo) {
        // An altezza of 6 gives offsets 6, 5, down to 1, which join into one flank.
        const double d = altezza * passo / passi;
        p.fillPath(forma.translated(d, d), ombra);
    }
    p.fillPath(forma.translated(-altezza * 0.45, -altezza * 0.45), mescola(m.base, m.luce, forza));
    // A dark edge all round keeps the shape apart from the field once shrunk to a few pixels.
    p.strokePath(forma, QPen(mescola(m.base, m.ombra, 0.8 * forza), altezza * 0.5));
    const QRectF box = forma.boundingRect();
    QLinearGradient cima(box.topLeft(), box.bottomRight());
    cima.setColorAt(0, mescola(m.base, m.luce, 0.9 * forza));
    cima.setColorAt(1, mescola(m.base, m.luce, 0.4 * forza));
    // Painted last, the top hides the inner half of the edge stroke.
    p.fillPath(forma, cima);
}

void inciso(QPainter &p, const QPainterPath &forma, const Metallo &m, double profondita)
{
    p.fillPath(forma.translated(-profondita, -profondita), mescola(m.base, m.ombra, 0.8));
    // Covers the dark copy where they overlap, leaving that one visible at the top left.
    p.fillPath(forma.translated(profondita * 0.6, profondita * 0.6), mescola(m.base, m.luce, 0.7));
}

void bordo(QPainter &p, double esterno, double interno, const Metallo &m, int tacche)
{
    QLinearGradient luce(QPointF(-esterno, -esterno), QPointF(esterno, esterno));
    luce.setColorAt(0.0, m.luce);
    luce.setColorAt(0.5, m.base);
    luce.setColorAt(1.0, m.ombra);
    p.fillPath(fascia(esterno, taccaBordo, interno, tacche), luce);
    // The rim's inner wall faces the other way.
    QLinearGradient parete(QPointF(-interno, -interno), QPointF(interno, interno));
    parete.setColorAt(0.0, mescola(m.base, m.ombra, 0.8));
    parete.setColorAt(0.55, m.base);
    parete.setColorAt(1.0, m.luce);
    // For radii 100 and 90 the wall spans 90 to 92.8.
    const double spessore = (esterno - interno) * 0.28;
    p.fillPath(fascia(interno + spessore, taccaCampo, interno, tacche), parete);
}

} // namespace soldelle::disegno
