// Tells Soldelle's Windows installer and uninstaller that the program runs:
// a named mutex (fatti.h's mutexEsecuzione) held until the process ends,
// which they look for before they replace or remove the program. What they
// do while it runs is theirs. Elsewhere nothing installs over a running
// program this way, and the call does nothing.
#pragma once

namespace soldelle {

// Once, at start-up.
#ifdef _WIN32
void segnalaEsecuzione();
#else
inline void segnalaEsecuzione() {}
#endif

} // namespace soldelle
