// What a click and a key press do, in every window: a button's click runs
// the drill routine its row of the layout names; a key of the game runs the
// routine of the button it stands for (Enter that of "Ok", or of "Ancora"
// where the drill says so), and that button shows pressed. Reading the
// toolkit's events into a tasti::Pressione, taking the key from the
// toolkit and drawing the button pressed are each window's.
#pragma once

#include "esercizio.h"
#include "tasti.h"

namespace soldelle {

namespace disposizione {
struct Voce;
}

// A click on a button of the layout.
void esegui(Esercizio &esercizio, const disposizione::Voce &voce);

// What the window does with a key press once the drill has run it.
struct Mossa {
    // The key was the drill's, also in the pause when it does nothing: the
    // toolkit is to do nothing else with it (Enter does not also click the
    // button with the focus).
    bool presa = false;
    // The row of the button that shows pressed for a moment, as under a
    // click; none in the pause, and none for Escape, which has no button.
    const disposizione::Voce *premuto = nullptr;
};

Mossa premi(Esercizio &esercizio, const tasti::Pressione &pressione);

// How long a key's button shows pressed, in every window.
inline constexpr int millisecondiPremuto = 120;

} // namespace soldelle
