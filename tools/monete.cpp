// Draws the common face of the eight euro coins and the application icons, from scratch,
// and writes them into the folder given on the command line: the coins as GIFs through
// giflib (the window embeds them), the same drawing again as larger PNGs with real alpha
// under grandi/ for dense screens and grown windows, and the icons as PNGs under
// icons/hicolor. Embedding the files, choosing among them and checking their format are
// left to the window's build, the window and the tests.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include "fatti.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string_view>
#include <vector>

namespace {

// The three alloys, as the light of a window would show them.
struct Metallo {
    QColor luce;
    QColor base;
    QColor ombra;
};

const Metallo oro{QColor(0xf8, 0xe6, 0x9c), QColor(0xcf, 0xa9, 0x4c), QColor(0x6e, 0x50, 0x14)};
const Metallo argento{QColor(0xf6, 0xf6, 0xf3), QColor(0xb9, 0xbb, 0xb8), QColor(0x5c, 0x5e, 0x5d)};
const Metallo rame{QColor(0xf4, 0xb0, 0x86), QColor(0xb5, 0x62, 0x38), QColor(0x5e, 0x2a, 0x12)};

// The 10 cent to 2 euro coins show the map of Europe, the small cents a globe.
enum class Faccia { mappa, globo };

struct Moneta {
    std::string_view file;
    int larghezza;
    int altezza;
    const char *cifra;
    bool centesimi;
    Faccia faccia;
    const Metallo *anello; // nullptr for the coins of a single metal
    const Metallo *centro;
    double raggioCentro; // where the two metals meet, as a share of the radius
    int tacche;          // notches in the edge, which a hand tells the coin by; 0 for a round one
};

const std::array<Moneta, soldelle::fatti::fileMonete.size()> monete{{
    {soldelle::fatti::fileMonete[0], 70, 69, "2", false, Faccia::mappa, &argento, &oro, 0.70, 0},
    {soldelle::fatti::fileMonete[1], 70, 69, "1", false, Faccia::mappa, &oro, &argento, 0.68, 0},
    {soldelle::fatti::fileMonete[2], 69, 70, "50", true, Faccia::mappa, nullptr, &oro, 0, 0},
    {soldelle::fatti::fileMonete[3], 69, 69, "20", true, Faccia::mappa, nullptr, &oro, 0, 7},
    {soldelle::fatti::fileMonete[4], 68, 70, "10", true, Faccia::mappa, nullptr, &oro, 0, 0},
    {soldelle::fatti::fileMonete[5], 65, 65, "5", true, Faccia::globo, nullptr, &rame, 0, 0},
    {soldelle::fatti::fileMonete[6], 63, 63, "2", true, Faccia::globo, nullptr, &rame, 0, 0},
    {soldelle::fatti::fileMonete[7], 74, 72, "1", true, Faccia::globo, nullptr, &rame, 0, 0},
}};

using soldelle::fatti::latiIcone;

// Square sides of the larger coin pictures. A coin's slot is 47 pixels at the window's
// design size; these cover it from a pixel ratio of 1.5 up to a full-screen window on a
// screen 4320 device pixels high.
using soldelle::fatti::latiGrandi;

// Everything is drawn this large and then reduced: the reduction is what antialiases the
// fine relief, which QPainter alone would smear at 70 pixels.
constexpr int latoDisegno = 1024;

// Inside the metal's raised rim, the face proper.
constexpr double raggioCampo = 0.90;

// The window's face colour: GIF transparency is all or nothing, so the soft edge is
// blended against what the coin most often lies on.
constexpr QRgb sfondo = qRgb(0xef, 0xef, 0xef);
constexpr int indiceTrasparente = 255;
// Edge pixels covered less than this are dropped rather than shown as a grey fringe.
constexpr int coperturaMinima = 100;

QColor mescola(const QColor &a, const QColor &b, double quanto)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * quanto),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * quanto),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * quanto),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * quanto));
}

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

// A notched edge is bitten by round notches, evenly spaced, the first at the top. Every
// outline of the edge takes its bites from the same centres, just outside the coin, so the
// bands of the rim bend round each notch as the metal does; `profondita` says how far the
// bite of an outline reaches in. The rim narrows in a notch, since the field bites less
// deep: a field notched as deep as the edge would cut into the stars.
constexpr double centroTacche = 1.095;
constexpr double taccaBordo = 0.075;
constexpr double taccaCampo = 0.03;

// Traced point by point rather than cut with QPainterPath's boolean operations, which turn
// the circle's arcs between the bites into straight lines. At the drawing's size a point
// every tenth of a degree is finer than a pixel.
QPainterPath sagoma(double raggio, int tacche, double profondita)
{
    if (tacche == 0)
        return cerchio({}, raggio);
    const double morso = centroTacche - (raggio - profondita);
    const double passo = 2 * std::numbers::pi / tacche;
    constexpr int punti = 3600;
    QPolygonF contorno;
    for (int punto = 0; punto < punti; ++punto) {
        const double angolo = 2 * std::numbers::pi * punto / punti;
        // The angle from the nearest bite's centre, the first bite being at the top.
        const double dalla = std::remainder(angolo + std::numbers::pi / 2, passo);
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

// The band of the rim between two outlines, the inner one wholly inside the outer.
QPainterPath fascia(double esterno, double profonditaEsterno, double interno, int tacche)
{
    QPainterPath percorso = sagoma(esterno, tacche, profonditaEsterno);
    percorso.addPath(sagoma(interno, tacche, taccaCampo));
    percorso.setFillRule(Qt::OddEvenFill);
    return percorso;
}

// The coin's metal lit from the top left, as a curved, slightly shiny surface.
QBrush superficie(const Metallo &m, double raggio)
{
    QRadialGradient luce(QPointF(-0.35 * raggio, -0.45 * raggio), 1.7 * raggio,
                         QPointF(-0.45 * raggio, -0.55 * raggio));
    luce.setColorAt(0.0, mescola(m.base, m.luce, 0.75));
    luce.setColorAt(0.45, m.base);
    luce.setColorAt(1.0, mescola(m.base, m.ombra, 0.45));
    return luce;
}

// A raised shape: a shadowed flank towards the bottom right, a lit edge towards the top
// left, and a polished top that catches more light than the field around it.
void inRilievo(QPainter &p, const QPainterPath &forma, const Metallo &m, double altezza, double forza = 1)
{
    const QColor ombra = mescola(m.base, m.ombra, forza);
    constexpr int passi = 6;
    for (int passo = passi; passo >= 1; --passo) {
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
    p.fillPath(forma, cima);
}

// A shape cut into the metal: the reverse lighting of a relief.
void inciso(QPainter &p, const QPainterPath &forma, const Metallo &m, double profondita)
{
    p.fillPath(forma.translated(-profondita, -profondita), mescola(m.base, m.ombra, 0.8));
    p.fillPath(forma.translated(profondita * 0.6, profondita * 0.6), mescola(m.base, m.luce, 0.7));
}

// A bevelled ring: lit on the side facing the light, dark on the other.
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
    const double spessore = (esterno - interno) * 0.28;
    p.fillPath(fascia(interno + spessore, taccaCampo, interno, tacche), parete);
}

QFont carattere(const QString &famiglia)
{
    QFont font(famiglia);
    font.setBold(true);
    font.setPixelSize(200);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// A text as an outline, centred in the box and as large as the box allows.
QPainterPath scritta(const QString &testo, const QFont &font, const QRectF &riquadro, double stretto = 1)
{
    QPainterPath percorso;
    percorso.addText(0, 0, font, testo);
    const QRectF box = percorso.boundingRect();
    const double scala =
        std::min(riquadro.width() / (box.width() * stretto), riquadro.height() / box.height());
    QTransform t;
    t.translate(riquadro.center().x(), riquadro.center().y());
    t.scale(scala * stretto, scala);
    t.translate(-box.center().x(), -box.center().y());
    return t.map(percorso);
}

QPainterPath stella(QPointF centro, double raggio)
{
    QPainterPath percorso;
    for (int punta = 0; punta < 10; ++punta) {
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

// Europe in longitude and latitude, coarse: at 47 pixels only its silhouette survives.
using Costa = std::vector<QPointF>;
const std::array<Costa, 9> europa{{
    // The mainland, clockwise from Gibraltar.
    {{-5.6, 36.0}, {-9.0, 37.0}, {-9.5, 38.7}, {-8.7, 41.2}, {-9.3, 42.9}, {-5.7, 43.5}, {-1.8, 43.4},
     {-1.2, 45.5}, {-4.7, 48.4}, {-1.6, 49.6}, {1.8, 51.0},  {4.5, 52.5},  {5.0, 53.3},  {8.5, 53.8},
     {8.1, 55.5},  {10.6, 57.7}, {10.5, 56.0}, {10.2, 54.4}, {12.1, 54.2}, {18.6, 54.4}, {21.1, 55.7},
     {24.1, 57.0}, {24.7, 59.4}, {30.3, 59.9}, {38.0, 60.5}, {40.0, 52.0}, {39.0, 47.2}, {34.0, 45.3},
     {30.7, 46.5}, {29.6, 45.2}, {27.9, 43.2}, {29.0, 41.2}, {26.0, 40.6}, {22.9, 40.6}, {23.7, 38.0},
     {22.5, 36.4}, {21.1, 38.3}, {19.4, 41.3}, {18.1, 42.6}, {16.4, 43.5}, {14.4, 45.3}, {13.8, 45.6},
     {12.3, 45.4}, {13.5, 43.6}, {16.0, 41.9}, {18.0, 40.6}, {18.4, 39.8}, {17.2, 40.5}, {16.5, 39.0},
     {15.6, 38.0}, {15.8, 39.6}, {14.2, 40.8}, {12.3, 41.7}, {10.3, 43.5}, {8.9, 44.4},  {7.3, 43.7},
     {5.4, 43.3},  {3.9, 43.5},  {3.2, 42.0},  {2.2, 41.4},  {0.0, 39.5},  {0.2, 38.7},  {-1.0, 37.6},
     {-2.4, 36.8}, {-4.4, 36.7}},
    // Scandinavia and Finland.
    {{10.7, 59.0}, {7.0, 58.0},  {5.0, 60.4},  {8.5, 63.5},  {14.4, 67.3}, {18.9, 69.6}, {25.8, 71.0},
     {30.0, 69.8}, {30.0, 67.0}, {31.0, 62.0}, {28.0, 60.5}, {25.0, 60.2}, {23.0, 59.8}, {22.3, 60.4},
     {21.6, 63.1}, {25.5, 65.0}, {24.1, 65.8}, {22.1, 65.6}, {20.3, 63.8}, {17.3, 62.4}, {18.9, 60.1},
     {18.1, 59.3}, {16.4, 56.7}, {14.3, 56.0}, {13.0, 55.6}, {11.9, 57.7}},
    // Great Britain.
    {{-5.7, 50.1},
     {1.4, 51.1},
     {1.7, 52.7},
     {0.3, 53.0},
     {0.1, 53.6},
     {-1.4, 55.0},
     {-2.5, 56.0},
     {-2.1, 57.1},
     {-3.1, 58.6},
     {-5.0, 58.6},
     {-5.7, 56.5},
     {-4.9, 55.6},
     {-3.4, 54.9},
     {-3.0, 53.4},
     {-4.7, 52.8},
     {-5.3, 51.9},
     {-3.0, 51.4},
     {-4.2, 51.2}},
    // Ireland.
    {{-6.0, 55.2},
     {-5.5, 54.4},
     {-6.1, 53.3},
     {-6.4, 52.2},
     {-8.5, 51.6},
     {-9.8, 51.5},
     {-9.5, 53.3},
     {-10.0, 54.2},
     {-8.2, 55.2}},
    {{12.4, 38.0}, {15.6, 38.3}, {15.1, 36.7}},                                  // Sicily
    {{8.4, 41.0}, {9.8, 41.0}, {9.6, 39.1}, {8.4, 39.0}},                        // Sardinia
    {{8.6, 43.0}, {9.5, 42.8}, {9.2, 41.4}, {8.6, 41.9}},                        // Corsica
    {{23.5, 35.3}, {26.3, 35.2}, {24.0, 35.6}},                                  // Crete
    {{-24.0, 65.5}, {-18.0, 66.3}, {-13.6, 65.2}, {-18.0, 63.4}, {-22.5, 63.8}}, // Iceland
}};

// The map fitted into a box, with longitudes narrowed as they are at Europe's latitude.
QPainterPath mappa(const QRectF &riquadro)
{
    QPainterPath terre;
    terre.setFillRule(Qt::WindingFill);
    for (const Costa &costa : europa) {
        QPolygonF poligono;
        for (const QPointF &punto : costa)
            poligono << QPointF(punto.x() * 0.62, -punto.y());
        poligono << poligono.first();
        terre.addPolygon(poligono);
    }
    terre = terre.simplified();
    const QRectF box = terre.boundingRect();
    const double scala = std::min(riquadro.width() / box.width(), riquadro.height() / box.height());
    QTransform t;
    t.translate(riquadro.center().x(), riquadro.center().y());
    t.scale(scala, scala);
    t.translate(-box.center().x(), -box.center().y());
    return t.map(terre);
}

// The twelve stars sit at both ends of six parallel lines that cross the face; `giro`
// turns the whole pattern, as the small cents wear it slanted.
void stelle(QPainter &p, const Metallo &m, double raggio, double giro, double dimensione)
{
    p.save();
    p.rotate(giro);
    const double spessore = 0.012;
    for (int linea = 0; linea < 6; ++linea) {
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
    inciso(p, anello(raggio, raggio - 0.01), m, 0.006);
}

// One coin, face up, filling a transparent square of `lato` pixels. `semplice` keeps only
// the metals and the numeral, for icons too small to show anything else.
QImage disegnaMoneta(const Moneta &moneta, int lato, bool semplice)
{
    QImage tela(lato, lato, QImage::Format_ARGB32_Premultiplied);
    tela.fill(Qt::transparent);
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);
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
        const double campo = bimetallica ? moneta.raggioCentro - 0.03 : raggioCampo;
        p.save();
        p.setClipPath(cerchio({}, campo));
        const QRectF terre =
            bimetallica ? QRectF(-0.70, -0.46, 0.66, 0.80) : QRectF(-0.86, -0.56, 0.80, 0.96);
        inRilievo(p, mappa(terre), dentro, 0.012, 0.6);
        p.restore();
        const double raggioStelle = bimetallica ? (moneta.raggioCentro + raggioCampo) / 2 : 0.80;
        stelle(p, fuori, raggioStelle, 0, bimetallica ? 0.064 : 0.056);
        if (bimetallica) {
            inRilievo(p, scritta(cifra, cifre, QRectF(0.02, -0.50, 0.44, 0.72)), dentro, 0.042);
            inRilievo(p, scritta(QStringLiteral("EURO"), lettere, QRectF(-0.04, 0.30, 0.56, 0.15)), dentro,
                      0.016);
        } else {
            const QRectF riquadro =
                dueCifre ? QRectF(-0.20, -0.56, 0.86, 0.62) : QRectF(0.02, -0.56, 0.44, 0.66);
            inRilievo(p, scritta(cifra, cifre, riquadro), dentro, 0.042);
            inRilievo(p, scritta(QStringLiteral("EURO"), lettere, QRectF(-0.02, 0.14, 0.56, 0.15)), dentro,
                      0.016);
            inRilievo(p, scritta(QStringLiteral("CENT"), lettere, QRectF(-0.02, 0.34, 0.56, 0.15)), dentro,
                      0.016);
        }
    } else {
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

// A GIF image: the palette and one index a pixel, row after row.
struct Indicizzata {
    int larghezza = 0;
    int altezza = 0;
    std::array<GifColorType, 256> tavolozza{};
    std::vector<GifPixelType> indici;
};

struct Colore {
    int r, g, b;
};

int distanza(const Colore &a, const Colore &b)
{
    // Green weighs most, blue least, as the eye tells shades apart.
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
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
            std::size_t vicino = 0;
            for (std::size_t k = 1; k < tavolozza.size(); ++k)
                if (distanza(c, tavolozza[k]) < distanza(c, tavolozza[vicino]))
                    vicino = k;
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

// The coin on the window's grey, reduced to the palette; what the coin barely covers
// becomes the transparent index.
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
        std::size_t vicino = 0;
        for (std::size_t k = 1; k < tavolozza.size(); ++k)
            if (distanza(c, tavolozza[k]) < distanza(c, tavolozza[vicino]))
                vicino = k;
        risultato.indici[i] = static_cast<GifPixelType>(vicino);
    }
    return risultato;
}

bool scriviGif(const QString &percorso, Indicizzata &immagine)
{
    int errore = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(percorso).constData(), false, &errore);
    if (!gif) {
        std::fprintf(stderr, "monete: %s: %s\n", qPrintable(percorso), GifErrorString(errore));
        return false;
    }
    // Transparency needs GIF89a; the sequential API would otherwise stamp 87a.
    EGifSetGifVersion(gif, true);

    bool riuscito = false;
    ColorMapObject *mappaColori = GifMakeMapObject(256, immagine.tavolozza.data());
    GraphicsControlBlock controllo{};
    controllo.DisposalMode = DISPOSAL_UNSPECIFIED;
    controllo.UserInputFlag = false;
    controllo.DelayTime = 0;
    controllo.TransparentColor = indiceTrasparente;
    GifByteType estensione[4];
    const auto lunghezza = EGifGCBToExtension(&controllo, estensione);

    if (mappaColori &&
        EGifPutScreenDesc(gif, immagine.larghezza, immagine.altezza, 8, indiceTrasparente, mappaColori) ==
            GIF_OK &&
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(lunghezza), estensione) == GIF_OK &&
        EGifPutImageDesc(gif, 0, 0, immagine.larghezza, immagine.altezza, false, nullptr) == GIF_OK) {
        riuscito = true;
        for (int y = 0; y < immagine.altezza && riuscito; ++y)
            riuscito =
                EGifPutLine(gif, immagine.indici.data() + static_cast<std::ptrdiff_t>(y) * immagine.larghezza,
                            immagine.larghezza) == GIF_OK;
    }
    if (!riuscito)
        std::fprintf(stderr, "monete: %s: %s\n", qPrintable(percorso),
                     mappaColori ? GifErrorString(gif->Error) : "out of memory");
    GifFreeMapObject(mappaColori);
    if (EGifCloseFile(gif, &errore) != GIF_OK) {
        if (riuscito)
            std::fprintf(stderr, "monete: %s: %s\n", qPrintable(percorso), GifErrorString(errore));
        return false;
    }
    return riuscito;
}

void controllaCaratteri()
{
    for (const char *famiglia : {"DejaVu Sans", "Liberation Sans"}) {
        const QFontInfo info(carattere(QString::fromLatin1(famiglia)));
        if (info.family() != QLatin1String(famiglia))
            std::fprintf(stderr, "monete: font %s not found, drawing with %s\n", famiglia,
                         qPrintable(info.family()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A drawing tool must run on build machines without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: monete FOLDER\n");
        return 2;
    }
    const QDir cartella(QString::fromLocal8Bit(argv[1]));
    if (!cartella.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "monete: cannot create %s\n", argv[1]);
        return 1;
    }
    controllaCaratteri();

    bool tutto = true;
    for (std::size_t posto = 0; posto < monete.size(); ++posto) {
        const Moneta &moneta = monete[posto];
        const QImage grande = disegnaMoneta(moneta, latoDisegno, false);
        const QImage piccola =
            grande.scaled(moneta.larghezza, moneta.altezza, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Indicizzata gif = quantizza(piccola);
        const QString file = QString::fromLatin1(moneta.file.data(), qsizetype(moneta.file.size()));
        const QString percorso = cartella.filePath(file);
        // giflib creates its files readable by their owner only.
        tutto = scriviGif(percorso, gif) &&
                QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                    QFile::ReadOther) &&
                tutto;

        // The same drawing, reduced straight from the large one and kept with its alpha,
        // so the edge stays soft on whatever lies behind the coin.
        for (std::size_t i = 0; i < latiGrandi.size(); ++i) {
            const int lato = latiGrandi[i];
            const QString grandePercorso =
                cartella.filePath(QLatin1String(soldelle::fatti::fileGrandi[posto][i]));
            const QImage figura = grande.scaled(lato, lato, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                      .convertToFormat(QImage::Format_ARGB32);
            if (!QFileInfo(grandePercorso).dir().mkpath(QStringLiteral(".")) ||
                !figura.save(grandePercorso, "PNG")) {
                std::fprintf(stderr, "monete: cannot write %s\n", qPrintable(grandePercorso));
                tutto = false;
            }
        }
    }

    for (const int lato : latiIcone) {
        const QString sottocartella = QStringLiteral("icons/hicolor/%1x%1/apps").arg(lato);
        const QString percorso = cartella.filePath(sottocartella + QStringLiteral("/soldelle.png"));
        const QImage icona = disegnaMoneta(monete[0], latoDisegno, lato <= 32)
                                 .scaled(lato, lato, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_ARGB32);
        if (!cartella.mkpath(sottocartella) || !icona.save(percorso, "PNG")) {
            std::fprintf(stderr, "monete: cannot write %s\n", qPrintable(percorso));
            tutto = false;
        }
    }
    return tutto ? 0 : 1;
}
