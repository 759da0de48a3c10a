#include "tastiera.h"

#include <QKeyEvent>

namespace soldelle::tastiera {

tasti::Pressione pressione(const QKeyEvent &evento)
{
    const auto qt = evento.modifiers();
    tasti::Pressione p{.ctrl = bool(qt & Qt::ControlModifier),
                       .alt = bool(qt & Qt::AltModifier),
                       .meta = bool(qt & Qt::MetaModifier)};
    switch (evento.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: p.nome = tasti::Nome::invio; break;
    case Qt::Key_Backspace: p.nome = tasti::Nome::indietro; break;
    case Qt::Key_Escape: p.nome = tasti::Nome::esci; break;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        // The keypad's decimal key, whichever character the layout gives it.
        if (qt & Qt::KeypadModifier)
            p.nome = tasti::Nome::decimale;
        break;
    default: break;
    }
    // One character, even one beyond the first plane.
    const auto testo = evento.text().toUcs4();
    p.carattere = testo.size() == 1 ? testo.front() : 0;
    return p;
}

} // namespace soldelle::tastiera
