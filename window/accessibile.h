// What assistive technology sees of the window beyond Qt's own interfaces:
// the feedback and verdict fields and the coin announcer as notifications
// a screen reader speaks when they appear, the hidden expected amount left
// out of the tree altogether, and the entry display's text kept readable.
// Which widget gets which interface goes by object name; naming the widgets
// before their first accessibility event is the window's part.
#pragma once

class QString;
class QWidget;

namespace soldelle::accessibile {

inline constexpr const char *nomeAnnuncio = "Annuncio";

// Installs the interface factory, and the observer that learns when
// assistive technology comes in, once for the whole program.
void installa();

// Has the feedback and verdict fields of a built window tell assistive
// technology of their new names along with their new texts.
void avvisiAggiornati(QWidget *finestra);

// What such a field says when it shows, where that is more than it shows
// (the verdict with its score); empty for its text alone. Set before the
// text it goes with.
void detto(QWidget *campo, const QString &testo);

// The invisible child of the window that speaks a text without moving the
// focus, and keeps it as its accessible name. A text said while the window
// was not yet on screen, or before assistive technology was there, is said
// again once the window shows or assistive technology arrives.
QWidget *creaAnnuncio(QWidget *finestra);
void annuncia(QWidget *annuncio, const QString &testo);

// A field that takes no input but must stay easy to read: its disabled text
// takes the colour of active text. Call again when the palette changes.
void testoLeggibile(QWidget *campo);

} // namespace soldelle::accessibile
