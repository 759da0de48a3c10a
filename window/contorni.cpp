#include "contorni.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace soldelle::contorni {

namespace {

// x to the power 2.4, for x in (0, 1], as x² times the fifth root of x²,
// found by Newton's steps down from 1 until they stop falling (within an
// ulp or two of pow). The maths library's pow, called by nothing else at
// start-up, brought 240 KiB of that library into memory: 0.17 MiB of the
// window's peak.
double allaPotenza24(double x)
{
    const double q = x * x;
    double y = 1;
    for (;;) {
        const double y2 = y * y;
        const double prossimo = (4 * y + q / (y2 * y2)) / 5;
        if (!(prossimo < y))
            return q * y;
        y = prossimo;
    }
}

double luminanza(const QColor &c)
{
    const auto lineare = [](double v) {
        return v <= 0.04045 ? v / 12.92 : allaPotenza24((v + 0.055) / 1.055);
    };
    return 0.2126 * lineare(c.redF()) + 0.7152 * lineare(c.greenF()) + 0.0722 * lineare(c.blueF());
}

bool spicca(const QColor &c, std::initializer_list<QColor> vicini)
{
    return std::all_of(vicini.begin(), vicini.end(),
                       [&](const QColor &v) { return contrasto(c, v) >= contrastoMinimo; });
}

// The shade nearest to sfondo, on the way from sfondo to inchiostro, that
// keeps the minimum against every colour in vicini; against sfondo alone if
// no shade serves them all; black or white, whichever stands out more from
// sfondo, if not even inchiostro does.
QColor distinto(const QColor &sfondo, const QColor &inchiostro, std::initializer_list<QColor> vicini)
{
    // The softest frame that still does its work: the same shade a theme
    // would pick, only as far from the window as the minimum asks.
    constexpr int passi = 64;
    const auto tinta = [&](int k) {
        const auto mescola = [k](int a, int b) { return a + ((b - a) * k + passi / 2) / passi; };
        return QColor(mescola(sfondo.red(), inchiostro.red()), mescola(sfondo.green(), inchiostro.green()),
                      mescola(sfondo.blue(), inchiostro.blue()));
    };
    const std::initializer_list<QColor> soloSfondo{sfondo};
    for (const auto quali : {vicini, soloSfondo})
        for (int k = 0; k <= passi; ++k)
            if (const auto c = tinta(k); spicca(c, quali))
                return c;
    return contrasto(Qt::black, sfondo) >= contrasto(Qt::white, sfondo) ? QColor(Qt::black)
                                                                        : QColor(Qt::white);
}

// Widths in pixels at layout scale s: a field's frame is 1 at the design
// size, the focus ring 2; both grow with s.
int spessoreCornice(double s)
{
    return std::max(1, int(std::lround(s)));
}

int spessoreAnello(double s)
{
    return std::max(2, int(std::lround(2 * s)));
}

// The colours of what lies around a widget, its parent's: a disabled field
// sits on the same window as any other, and its frame must show as much.
QPalette intornoA(const QWidget *widget, const QStyleOption &opzione)
{
    return widget && widget->parentWidget() ? widget->parentWidget()->palette() : opzione.palette;
}

// The colour of the ring around a control of a window of that palette.
QColor coloreAnello(const QPalette &tavolozza)
{
    // The desktop's own focus colour where it stands out from both the
    // window and a button's face; its text colour otherwise.
    const auto sfondo = tavolozza.color(QPalette::Window);
    const auto faccia = tavolozza.color(QPalette::Button);
    for (const auto ruolo : {QPalette::Highlight, QPalette::WindowText})
        if (const auto c = tavolozza.color(ruolo); spicca(c, {sfondo, faccia}))
            return c;
    return distinto(sfondo, tavolozza.color(QPalette::WindowText), {sfondo, faccia});
}

// The colour found before, while da is what it was found from; cerca's
// otherwise.
template <std::size_t n, typename Cerca>
QColor ricordato(Ricordo<n> &ricordo, const std::array<QColor, n> &da, Cerca cerca)
{
    if (!ricordo.trovato || ricordo.da != da)
        ricordo = {da, cerca(), true};
    return ricordo.colore;
}

// A band of width w just inside r.
void bordo(QPainter &pittore, const QRect &r, int w, const QColor &colore)
{
    pittore.fillRect(QRect(r.left(), r.top(), r.width(), w), colore);
    pittore.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), colore);
    pittore.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), colore);
    pittore.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), colore);
}

} // namespace

double contrasto(const QColor &a, const QColor &b)
{
    const double la = luminanza(a), lb = luminanza(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void Cornici::impostaScala(double s)
{
    scala_ = s;
}

void Cornici::drawPrimitive(PrimitiveElement elemento, const QStyleOption *opzione, QPainter *pittore,
                            const QWidget *widget) const
{
    // A field with a frame: its base, and a frame of its own, square and
    // solid, where a theme's soft grey line would fade into a dark or a
    // high-contrast window.
    if (const auto *cornice = qstyleoption_cast<const QStyleOptionFrame *>(opzione);
        elemento == PE_PanelLineEdit && cornice && cornice->lineWidth > 0) {
        const auto base = opzione->palette.color(QPalette::Base);
        const auto intorno = intornoA(widget, *opzione);
        const auto sfondo = intorno.color(QPalette::Window);
        const auto inchiostro = intorno.color(QPalette::WindowText);
        pittore->fillRect(opzione->rect, base);
        bordo(*pittore, opzione->rect, spessoreCornice(scala_),
              ricordato(ricordoCornice, {sfondo, inchiostro, base}, [&] {
                  return distinto(sfondo, inchiostro, {sfondo, base});
              }));
        return;
    }
    QProxyStyle::drawPrimitive(elemento, opzione, pittore, widget);
}

int Cornici::pixelMetric(PixelMetric misura, const QStyleOption *opzione, const QWidget *widget) const
{
    if (misura == PM_FocusFrameHMargin || misura == PM_FocusFrameVMargin)
        return spessoreAnello(scala_);
    return QProxyStyle::pixelMetric(misura, opzione, widget);
}

void Anello::paintEvent(QPaintEvent *)
{
    const auto tavolozza = window()->palette();
    const std::array<QColor, 4> da = {tavolozza.color(QPalette::Window), tavolozza.color(QPalette::Button),
                                      tavolozza.color(QPalette::Highlight),
                                      tavolozza.color(QPalette::WindowText)};
    QPainter pittore(this);
    bordo(pittore, rect(), style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this),
          ricordato(ricordo, da, [&] { return coloreAnello(tavolozza); }));
}

} // namespace soldelle::contorni
