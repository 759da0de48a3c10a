#include "anticipo.h"
#include "form1.h"
#include "schermo.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (const auto ostacolo = soldelle::ostacoloSchermo(); !ostacolo.empty()) {
        std::fprintf(stderr, "soldelle: %s\n", ostacolo.c_str());
        return 1;
    }
    soldelle::CaratteriInAnticipo caratteri;
    QApplication app(argc, argv);
    caratteri.attendi();
    Form1 finestra;
    finestra.show();
    return app.exec();
}
