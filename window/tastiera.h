// What a key press means to the drill, whatever the keyboard layout: the
// character a key produces counts, not its key code. Carrying the meaning
// out, and leaving every other key to Qt, is the window's part.
#pragma once

#include <optional>

class QKeyEvent;

namespace soldelle::tastiera {

enum class Comando { digita, conferma, cancella, svuota };

struct Tasto {
    Comando comando;
    char carattere = 0; // for digita: '0' to '9' or ','
};

// Digits from either row or the keypad, ",", "." and the keypad's decimal
// key (as the keypad's comma), Enter and Return, Backspace and Escape;
// nothing for any other key, nor for one held with Ctrl, Alt or Meta.
std::optional<Tasto> perIlGioco(const QKeyEvent &evento);

} // namespace soldelle::tastiera
