/*
 * Holds one callback and runs it when its timer expires; a new start replaces both.
 */
#include "pausa.h"

#include <utility>

namespace soldelle {

Pausa::Pausa()
{
    orologio.setSingleShot(true);
    orologio.setTimerType(Qt::PreciseTimer);
    QObject::connect(&orologio, &QTimer::timeout, &orologio, [this] {
        // Emptied before the call, so poi may itself start another pause.
        if (auto poi = std::exchange(dopo, nullptr))
            poi();
    });
}

void Pausa::avvia(std::chrono::milliseconds durata, std::function<void()> poi)
{
    dopo = std::move(poi);
    orologio.start(durata);
}

void Pausa::ferma()
{
    orologio.stop();
    dopo = nullptr;
}

} // namespace soldelle
