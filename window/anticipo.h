// Reads the system's font configuration on a thread of its own while the
// application connects to the display, instead of after it: the first text
// the window measures would otherwise wait for it. It is the very
// configuration the toolkit reads (the same library, files and environment);
// the toolkit's own call then finds it loaded. Which fonts the window asks
// for stays Form1's business.
#pragma once

#include <thread>

namespace soldelle {

class CaratteriInAnticipo {
public:
    CaratteriInAnticipo();
    // Waits for the reading to end. Called before the first font is used, so
    // that the toolkit never starts a second reading of its own alongside.
    void attendi();

private:
    std::jthread lettura;
};

} // namespace soldelle
