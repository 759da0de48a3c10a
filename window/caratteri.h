// The window's fonts: the family chosen among the installed ones, a layout
// row's font at a scale, and the fitting of a control's font to its box, so a
// substitute font wider than the one the layout was made for, or a long
// entry, still shows whole. Which control is fitted when is the window's.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace soldelle::disposizione {
struct Carattere;
struct Voce;
} // namespace soldelle::disposizione

namespace soldelle::caratteri {

// A row's font at scale s: "MS Sans Serif" or its chosen substitute.
QFont carattere(const disposizione::Carattere &c, double s = 1);

// The row's font at scale s, as large as lets the control's present text fit
// the space the control draws it in, and set on the control if it changed.
void adatta(QWidget *controllo, const disposizione::Voce &voce, double s);

// The largest pixel size up to the font's own at which testo fits a box of
// that width and height; 1 when none does. It measures the text a bounded
// number of times, whatever the size it starts from.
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
