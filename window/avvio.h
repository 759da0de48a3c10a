// Starts the application the way the program starts: the process locale
// set, and a start that fails ending in one line in the toolkit's own
// words, cleaned for the terminal (on Windows, a box with one Italian
// line), and status 1, never in the toolkit's abort page. Off Windows one
// deadline, from here to the first frame, ends any wait that would not end
// by itself, with a line made ahead. Connecting to the window system is
// wholly the toolkit's; what runs in the application is the caller's. The
// program, the rendering test and the benchmark all start through here.
#pragma once

#include <QApplication>

#include <memory>

namespace soldelle {

// The started application; none when it cannot start (a platform not
// built in, on Windows), after the box saying why (the caller then ends
// with status 1); off Windows a start that fails ends the program itself. argc must outlive the
// application, as QApplication requires.
std::unique_ptr<QApplication> avvia(int &argc, char **argv);

} // namespace soldelle
