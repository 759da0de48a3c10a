#include "esecuzione.h"

#include "fatti.h"

#include <windows.h>

namespace soldelle {

void segnalaEsecuzione()
{
    // The handle is never closed: the system drops the mutex with the
    // process, however it ends. A second copy opens the same mutex and holds
    // it too. Should it fail, the program runs all the same; only the
    // installer would not know.
    static_cast<void>(CreateMutexW(nullptr, FALSE, fatti::mutexEsecuzione));
}

} // namespace soldelle
