#include "anticipo.h"

#include <fontconfig/fontconfig.h>

namespace soldelle {

// A failed reading is not reported here: the toolkit reads again when it
// starts its font database, and reports or copes as it always does.
CaratteriInAnticipo::CaratteriInAnticipo() : lettura([] { FcInit(); }) {}

void CaratteriInAnticipo::attendi()
{
    if (lettura.joinable())
        lettura.join();
}

} // namespace soldelle
