// The window operations the drill needs, and the names of the controls it
// touches. The drill never sees a real window: the program's window
// implements this interface, the tests implement it with a recording fake.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace soldelle {

// Only the controls the drill reads, writes, shows or hides.
enum class Controllo {
    Text1,
    Text2,
    Text3,
    Text4,
    Text5,
    Text6,
    Text7,
    Command13,
    Image9,
    Image10,
    Image11,
    Image12,
    Image13,
    Image14,
    Image15,
    Image16,
    Image17,
    Image18,
    Image19,
    Image20,
    Image21,
    Image22,
    Image23,
    Image24,
};

inline constexpr auto nomiControlli = std::to_array<std::string_view>({
    "Text1",   "Text2",   "Text3",   "Text4",   "Text5",   "Text6",   "Text7",   "Command13",
    "Image9",  "Image10", "Image11", "Image12", "Image13", "Image14", "Image15", "Image16",
    "Image17", "Image18", "Image19", "Image20", "Image21", "Image22", "Image23", "Image24",
});
// One name for each control, the last control being the last name.
static_assert(nomiControlli.size() == static_cast<std::size_t>(Controllo::Image24) + 1);

// The designer name of a control, which the window uses as its object name.
constexpr std::string_view nome(Controllo c)
{
    return nomiControlli[static_cast<std::size_t>(c)];
}

// How long the feedback of an answer stays on screen, in every window.
inline constexpr int millisecondiPausa = 1500;

class Finestra {
public:
    virtual ~Finestra() = default;

    virtual void scrivi(Controllo campo, const std::string &testo) = 0;
    virtual std::string leggi(Controllo campo) const = 0;
    virtual void mostra(Controllo controllo, bool visibile) = 0;

    // The feedback pause: shows nothing new, lets millisecondiPausa pass while the
    // window goes on handling its events, then calls poi. The call returns
    // at once; a window closed meanwhile never calls poi, so nothing is done
    // to a window that is going away.
    virtual void attesa(std::function<void()> poi) = 0;

    // A new set is on the table: its coins in words, for a learner who does
    // not see the pictures. The window has them spoken once and keeps them
    // where they can be read again.
    virtual void annunciaMonete(const std::string &elenco) = 0;

    // What the entry holds, in words, after the learner took something back:
    // spoken once and politely (after what is being said), without moving
    // the focus. Typed keys are not read back: the screen reader echoes them.
    virtual void annunciaRisposta(const std::string &lettura) = 0;

    // The verdict in words with the score it comes from, heard as the
    // verdict shows; what shows is the verdict alone. Given before the
    // verdict's text is written.
    virtual void annunciaGiudizio(const std::string &lettura) = 0;

    // The keyboard focus, to a control on show; and whether a control is on
    // show with the focus.
    virtual void daiFuoco(Controllo controllo) = 0;
    virtual bool conFuoco(Controllo controllo) const = 0;
};

} // namespace soldelle
