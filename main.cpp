#include "form1.h"
#include "schermo.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (!soldelle::schermoDisponibile()) {
        std::fputs("soldelle: no display: set DISPLAY (X11) or WAYLAND_DISPLAY to the display to open the "
                   "window on\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    Form1 finestra;
    finestra.show();
    return app.exec();
}
