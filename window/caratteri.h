// The window's fonts: the family chosen among the installed ones, a layout
// row's font at a scale, and the fitting of a control's font to its box, so a
// substitute font wider than the one the layout was made for, or a long
// entry, still shows whole. Which control is fitted when is the window's.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include <algorithm>

class QWidget;

namespace soldelle::disposizione {
struct Carattere;
struct Voce;
} // namespace soldelle::disposizione

namespace soldelle::caratteri {

// A row's font at scale s: "MS Sans Serif" or its chosen substitute.
QFont carattere(const disposizione::Carattere &c, double s = 1);

// The row's font at scale s, as large as lets the control's present text fit
// the space the control draws it in, and set on the control if it changed;
// a field whose text is not centred keeps the table's margin from its sides.
// A hidden control, and an empty field that shows no cursor, are left as
// they are: they are fitted when they show, or with their first text.
void adatta(QWidget *controllo, const disposizione::Voce &voce, double s);

// The largest size from 1 to massimo for which ciSta holds, 1 when none
// does, for a ciSta that holds up to some size and not beyond it. The search
// starts at stima and gallops from there, doubling its step, then halves the
// span it has found: it asks twice when stima is the answer, and at most
// 2 + 2 log2(massimo) times in all, never one size at a time.
template <class CiSta> int piuGrande(int massimo, int stima, CiSta ciSta)
{
    if (massimo <= 1)
        return 1;
    stima = std::clamp(stima, 1, massimo);
    int basso = 1, alto = massimo; // the answer lies in [basso, alto]
    if (ciSta(stima)) {
        basso = stima;
        for (int passo = 1; basso < alto; passo *= 2) {
            const int prova = std::min(stima + passo, massimo);
            if (!ciSta(prova)) {
                alto = prova - 1;
                break;
            }
            basso = prova;
        }
    } else {
        for (int passo = 1;; passo *= 2) {
            const int prova = std::max(stima - passo, 1);
            if (ciSta(prova)) {
                basso = prova;
                break;
            }
            if (prova == 1)
                return 1;
            alto = prova - 1;
        }
    }
    while (basso < alto) {
        const int mezzo = basso + (alto - basso + 1) / 2;
        if (ciSta(mezzo))
            basso = mezzo;
        else
            alto = mezzo - 1;
    }
    return basso;
}

// The largest pixel size up to massimo at which a text fits a box of that
// width and height, 1 when none does, for a misura that gives the text's
// extent (its advance and the height of its capitals) at a pixel size. The
// search starts at the size a text growing in proportion would fit at.
template <class Misura> int misuraCheCiSta(int massimo, int larghezza, int altezza, Misura misura)
{
    if (massimo <= 1)
        return massimo;
    const QSize intera = misura(massimo);
    if (intera.width() <= larghezza && intera.height() <= altezza)
        return massimo;
    double stima = massimo;
    if (intera.width() > larghezza)
        stima = std::min(stima, double(massimo) * larghezza / intera.width());
    if (intera.height() > altezza)
        stima = std::min(stima, double(massimo) * altezza / intera.height());
    return piuGrande(massimo - 1, int(stima), [&](int dimensione) {
        const QSize t = misura(dimensione);
        return t.width() <= larghezza && t.height() <= altezza;
    });
}

// The same for testo in font, up to the font's own pixel size.
int misuraCheCiSta(QFont font, const QString &testo, int larghezza, int altezza);

// While the controls are built, the window's font is the application's: a
// line edit lays out its text in the application's font before it takes its
// own, and would load a face that is never painted. The desktop's font comes
// back at the end, for the fields' context menus.
class CaratterePrestato {
public:
    explicit CaratterePrestato(const QFont &font);
    ~CaratterePrestato();
    CaratterePrestato(const CaratterePrestato &) = delete;
    CaratterePrestato &operator=(const CaratterePrestato &) = delete;

private:
    QFont desktop;
};

} // namespace soldelle::caratteri
