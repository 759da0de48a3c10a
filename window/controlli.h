// The widgets of the layout table: one row made into its control, with its
// name, text, alignment, frame, colours and start state. Placing it, fitting
// its font and wiring a button to the drill are the window's.
#pragma once

#include <QString>

#include <string_view>

class QWidget;

namespace soldelle::disposizione {
struct Voce;
}

namespace soldelle::controlli {

// A designer name as Qt holds it.
QString nomeDi(std::string_view nome);

// The row's control, a child of padre: a push button, a line edit, a label,
// or a label that draws a coin picture stretched to its slot.
QWidget *crea(const disposizione::Voce &voce, QWidget *padre);

} // namespace soldelle::controlli
