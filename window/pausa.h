// The feedback pause as the window carries it out: a single-shot timer of
// the window's own on a monotonic clock, then what the drill left to do.
// The event loop sleeps meanwhile, so the window moves and repaints with
// the CPU idle, and a pause across midnight ends on time. How long it lasts
// and what comes after are the caller's.
#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace soldelle {

class Pausa {
public:
    Pausa();

    // Calls poi once durata has passed, unless ferma() comes first.
    void avvia(std::chrono::milliseconds durata, std::function<void()> poi);
    // Drops what was left to do: a closed or destroyed window never runs it.
    void ferma();

private:
    QTimer orologio;
    std::function<void()> dopo;
};

} // namespace soldelle
