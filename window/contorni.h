// What must stay visible whatever the desktop's colours: the frames of the
// text fields and the ring that marks the keyboard focus. Both are drawn in
// a colour that keeps at least 3 : 1 against the window around them, under
// a light, a dark or a high-contrast palette alike, and both grow with the
// layout. Which widget carries the focus, and where the controls lie, are
// the window's.
#pragma once

#include <QColor>
#include <QFocusFrame>
#include <QProxyStyle>

#include <array>
#include <cstddef>

namespace soldelle::contorni {

// The contrast ratio of two colours as WCAG computes it, from 1 to 21.
double contrasto(const QColor &a, const QColor &b);

// The least that tells a control's boundary or the focus from its surroundings.
inline constexpr double contrastoMinimo = 3.0;

// A colour a search found, and the colours it was found from: paint after
// paint asks for it again, and they change only with the palette.
template <std::size_t n> struct Ricordo {
    std::array<QColor, n> da;
    QColor colore;
    bool trovato = false;
};

// The application's style, with the fields' frames and the focus ring's
// margins of this program. Set on the fields and on the ring; impostaScala()
// follows the layout, and the widgets using the style repaint.
class Cornici : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void impostaScala(double s);

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption *opzione, QPainter *pittore,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric misura, const QStyleOption *opzione = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    double scala_ = 1;
    mutable Ricordo<3> ricordoCornice; // from the window, its text and the field's base
};

// The focus ring, drawn outside the control that has the focus (stacked
// under it, as every focus frame is) in the margin the style gives it. A
// focus frame is left out of the accessibility tree: there is nothing in it
// to read.
class Anello : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    Ricordo<4> ricordo; // from the window, a button's face, the highlight and the text
};

} // namespace soldelle::contorni
