/*
 * Turns a key press into a drill command by tests in a fixed order: modifiers, then the key's
 * name, then its character. Digits go through a binary search of a table of zeros, so those of any
 * listed script come out as ASCII.
 */
#include "tasti.h"

#include <algorithm>
#include <array>

namespace soldelle::tasti {

namespace {

// The zero of every run of ten decimal digits in Unicode 15, in order.
constexpr std::array<char32_t, 68> zeri = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,
    0x0C66,  0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,
    0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,
    0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};
// The binary search in cifra relies on ascending order; a zero added out of place stops the build.
static_assert(std::is_sorted(zeri.begin(), zeri.end()));

} // namespace

int cifra(char32_t carattere)
{
    // The last zero at or below the character.
    const auto dopo = std::upper_bound(zeri.begin(), zeri.end(), carattere);
    // Below U+0030 no zero precedes the character, and dopo - 1 would point before the table.
    if (dopo == zeri.begin())
        return -1;
    // U+0665 is 5 above 0x0660 and gives 5; U+003A is 10 above 0x0030 and gives -1.
    const char32_t distanza = carattere - *(dopo - 1);
    return distanza < 10 ? static_cast<int>(distanza) : -1;
}

std::optional<Tasto> perIlGioco(const Pressione &pressione)
{
    if (pressione.ctrl || pressione.alt || pressione.meta)
        return std::nullopt;
    switch (pressione.nome) {
    case Nome::invio: return Tasto{Comando::conferma};
    case Nome::indietro: return Tasto{Comando::cancella};
    case Nome::esci: return Tasto{Comando::svuota};
    case Nome::decimale: return Tasto{Comando::digita, ','};
    case Nome::altro: break;
    }
    const char32_t carattere = pressione.carattere;
    if (carattere == U',' || carattere == U'.')
        return Tasto{Comando::digita, ','};
    // A character of 0 gives -1 here, hence no command.
    if (const int c = cifra(carattere); c >= 0)
        return Tasto{Comando::digita, static_cast<char>('0' + c)};
    return std::nullopt;
}

} // namespace soldelle::tasti
