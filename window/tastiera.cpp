#include "tastiera.h"

#include <QKeyEvent>

namespace soldelle::tastiera {

std::optional<Tasto> perIlGioco(const QKeyEvent &evento)
{
    // Those combinations are shortcuts of the desktop or of a screen reader.
    if (evento.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (evento.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return Tasto{Comando::conferma};
    case Qt::Key_Backspace: return Tasto{Comando::cancella};
    case Qt::Key_Escape: return Tasto{Comando::svuota};
    case Qt::Key_Period:
    case Qt::Key_Comma:
        // The keypad's decimal key, whichever character the layout gives it.
        if (evento.modifiers() & Qt::KeypadModifier)
            return Tasto{Comando::digita, ','};
        break;
    default: break;
    }
    const auto testo = evento.text();
    if (testo.size() != 1)
        return std::nullopt;
    const QChar c = testo.front();
    if (c == QLatin1Char(',') || c == QLatin1Char('.'))
        return Tasto{Comando::digita, ','};
    // Any script's digits, as the layout types them.
    if (const int cifra = c.digitValue(); cifra >= 0 && cifra <= 9 && c.isDigit())
        return Tasto{Comando::digita, char('0' + cifra)};
    return std::nullopt;
}

} // namespace soldelle::tastiera
