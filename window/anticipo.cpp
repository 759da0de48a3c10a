#include "anticipo.h"

#ifdef SOLDELLE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace soldelle {

// A failed reading is not reported here: the toolkit reads again when it
// starts its font database, and reports or copes as it always does. Without
// fontconfig (Windows) the toolkit asks the system for its fonts, and there
// is nothing to read early.
#ifdef SOLDELLE_FONTCONFIG
CaratteriInAnticipo::CaratteriInAnticipo() : lettura([] { FcInit(); }) {}
#else
CaratteriInAnticipo::CaratteriInAnticipo() = default;
#endif

void CaratteriInAnticipo::attendi()
{
    if (lettura.joinable())
        lettura.join();
}

} // namespace soldelle
