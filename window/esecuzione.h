// Tells Soldelle's Windows installer and uninstaller that the program runs:
// a named mutex (fatti.h's mutexEsecuzione) held until the process ends,
// which they look for before they replace or remove the program. What they
// do while it runs is theirs.
#pragma once

namespace soldelle {

// Once, at start-up.
void segnalaEsecuzione();

} // namespace soldelle
