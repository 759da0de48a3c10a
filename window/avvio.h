// Starts the application the way the program starts: the process locale
// set, the font configuration read alongside the display check and the
// application's construction, the display check before the toolkit could
// abort, and the wait for that reading before any window measures a text.
// A platform that fails inside the toolkit all the same (one this check
// does not judge, or one that finds no screen) ends the process there with
// one line too and status 1, never with the toolkit's abort. The program,
// the rendering test and the benchmark all start through here. What runs
// in the application is the caller's.
#pragma once

#include <QApplication>

#include <memory>

namespace soldelle {

// The started application; none when it cannot start, after one line on
// standard error saying why (the caller then ends with status 1). argc must
// outlive the application, as QApplication requires.
std::unique_ptr<QApplication> avvia(int &argc, char **argv);

} // namespace soldelle
