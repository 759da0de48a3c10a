// Reads the system's font configuration on a thread of its own while the
// application connects to the display, instead of after it: the first text
// the window measures would otherwise wait for it. It is the very
// configuration the toolkit reads (the same library, files and environment);
// the toolkit's own call then finds it loaded. Where the thread cannot run,
// or could race with what the application's construction changes, the
// reading happens at once, in line. Which fonts the window asks for stays
// Form1's business; setting the process locale first is the caller's.
#pragma once

#include <thread>

namespace soldelle {

class CaratteriInAnticipo {
public:
    CaratteriInAnticipo();
    // Waits for the reading to end. Called before the first font is used, so
    // that the toolkit never starts a second reading of its own alongside.
    void attendi();
    // Whether the reading runs on a thread of its own.
    bool aParte() const { return lettura.joinable(); }

private:
    std::jthread lettura; // joined when it goes
};

} // namespace soldelle
