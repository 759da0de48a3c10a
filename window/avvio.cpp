#include "avvio.h"

#include "anticipo.h"
#include "schermo.h"

#include <cstdio>

namespace soldelle {

std::unique_ptr<QApplication> avvia(int &argc, char **argv)
{
#ifndef Q_OS_WIN
    // Windows always has its desktop; X and Wayland may be missing.
    if (const auto ostacolo = ostacoloSchermo(); !ostacolo.empty()) {
        std::fprintf(stderr, "soldelle: %s\n", ostacolo.c_str());
        return nullptr;
    }
#endif
    CaratteriInAnticipo caratteri;
    auto app = std::make_unique<QApplication>(argc, argv);
    caratteri.attendi();
    return app;
}

} // namespace soldelle
