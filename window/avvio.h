// Starts the application the way the program starts: the process locale
// set, the window system checked before the toolkit could abort, and the
// toolkit's messages held back while it starts. Every way the start can
// fail ends in one line naming what failed (on Windows, a box with one
// Italian line) and status 1, never in the toolkit's abort page and never
// in silence; off Windows, one deadline over the whole start, from here to
// the first frame, ends any wait that would not end by itself. The program,
// the rendering test and the benchmark all start through here; what runs in
// the application is the caller's.
#pragma once

#include <QApplication>

#include <memory>
#include <string>
#include <string_view>

namespace soldelle {

// The started application; none when it cannot start, after the line
// saying why (the caller then ends with status 1). argc must outlive the
// application, as QApplication requires.
std::unique_ptr<QApplication> avvia(int &argc, char **argv);

// A text from the environment, a server or the toolkit as it may reach a
// terminal: control characters (C0, DEL, C1) and the bidirectional
// embeddings, overrides and isolates become "?", bytes that are not UTF-8
// the replacement character.
std::string leggibile(std::string_view testo);

} // namespace soldelle
