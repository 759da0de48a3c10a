// The widgets of the layout table: one row made into its control, with its
// name, text, alignment, frame, colours and start state; the controls
// stacked and in their Tab order; the window's icon. Placing them, fitting
// their fonts and wiring the buttons to the drill are the window's.
#pragma once

#include <QIcon>
#include <QString>

#include <map>
#include <string_view>
#include <utility>
#include <vector>

class QWidget;

namespace soldelle::disposizione {
struct Voce;
}

namespace soldelle::elementi {

// A designer name as Qt holds it.
QString nomeDi(std::string_view nome);

// The row's control, a child of padre: a push button, a line edit, a label,
// or a label that draws a coin picture stretched to its slot.
QWidget *crea(const disposizione::Voce &voce, QWidget *padre);

// Stacks the controls made from the table, given in its order: earlier rows
// lie on top, and fields and buttons above every picture and label.
void impila(const std::vector<std::pair<QWidget *, const disposizione::Voce *>> &posti);

// The Tab order of the table over the controls by name, and the focus on
// the one it starts on.
void ordinaFocus(const std::map<QString, QWidget *> &perNome);

// The coin of the menu entry at the title bar's and the task switcher's
// sizes, from the pixels compiled into the program.
QIcon icona();

} // namespace soldelle::elementi
