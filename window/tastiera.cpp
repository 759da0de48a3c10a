/*
 * Reduces a Qt event to a name, a character and modifier bits, and returns whatever
 * tasti::perIlGioco makes of them, an empty result included.
 */
#include "tastiera.h"

#include <QKeyEvent>

namespace soldelle::tastiera {

std::optional<Tasto> perIlGioco(const QKeyEvent &evento)
{
    const auto qt = evento.modifiers();
    // Shift is not passed on as a bit; it shows only in the character typed, "A" rather than "a".
    unsigned modificatori = 0;
    if (qt & Qt::ControlModifier)
        modificatori |= tasti::ctrl;
    if (qt & Qt::AltModifier)
        modificatori |= tasti::alt;
    if (qt & Qt::MetaModifier)
        modificatori |= tasti::meta;

    auto nome = tasti::Nome::altro;
    switch (evento.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: nome = tasti::Nome::invio; break;
    case Qt::Key_Backspace: nome = tasti::Nome::indietro; break;
    case Qt::Key_Escape: nome = tasti::Nome::esci; break;
    case Qt::Key_Period:
    // Without the keypad flag the name stays altro, and the key counts only as its character.
    case Qt::Key_Comma:
        // The keypad's decimal key, whichever character the layout gives it.
        if (qt & Qt::KeypadModifier)
            nome = tasti::Nome::decimale;
        break;
    default: break;
    }
    // One character, even one beyond the first plane.
    const auto testo = evento.text().toUcs4();
    // Empty text, as from a lone modifier, and text of several characters both give 0.
    const char32_t carattere = testo.size() == 1 ? testo.front() : 0;
    return tasti::perIlGioco(nome, carattere, modificatori);
}

} // namespace soldelle::tastiera
