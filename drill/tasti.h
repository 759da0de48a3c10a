// What a key press means to the drill, whatever the keyboard layout or the
// toolkit: the character a key types counts, not where the key sits. Each
// window hands over the character, or the name of a key that types none,
// and the modifiers held; telling its own key events apart, and leaving
// every other key to the toolkit, is the window's part.
#pragma once

#include <optional>

namespace soldelle::tasti {

enum class Comando { digita, conferma, cancella, svuota };

struct Tasto {
    Comando comando;
    char carattere = 0; // for digita: '0' to '9' or ','
    bool operator==(const Tasto &) const = default;
};

// The keys that matter here by name rather than by what they type.
enum class Nome {
    altro,    // any key: its character decides
    invio,    // Enter or Return
    indietro, // Backspace
    esci,     // Escape
    decimale, // the numeric keypad's decimal key, whatever it types
};

// A key press as the window's toolkit reports it: each window only reads
// its own event into these fields, so which keys and modifiers count is
// decided here alone.
struct Pressione {
    Nome nome = Nome::altro;
    char32_t carattere = 0; // the one character the key types; 0 for none or several
    bool ctrl = false;
    bool alt = false;
    bool meta = false; // the Windows or Command key
};

// The value 0 to 9 of a decimal digit of any script (Unicode's decimal
// digits, which come in runs of ten from a zero), or -1.
int cifra(char32_t carattere);

// Digits of any script, ",", "." and the keypad's decimal key (as the
// keypad's comma), Enter, Backspace and Escape; nothing for any other key,
// nor for one held with Ctrl, Alt or Meta, which are the desktop's or a
// screen reader's shortcuts.
std::optional<Tasto> perIlGioco(const Pressione &pressione);

} // namespace soldelle::tasti
