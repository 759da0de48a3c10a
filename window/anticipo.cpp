#include "anticipo.h"

#ifdef SOLDELLE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#include <locale.h>
#include <malloc.h>

#include <cstdlib>
#include <system_error>
#endif

namespace soldelle {

#ifdef SOLDELLE_FONTCONFIG
namespace {

// Under a locale of its own, the C locale, in which the configuration's
// numbers ("0.5") read as they are written. The application's construction
// sets the process locale (setlocale is not safe against a thread reading
// the locale, as fontconfig's number parser does through localeconv and
// strtod); a thread locale is not the process locale, so that change never
// reaches this reading.
void leggi()
{
    const locale_t propria = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t prima = propria ? ::uselocale(propria) : locale_t(nullptr);
    FcInit(); // a failed reading is the toolkit's to report, when it reads again
    if (propria) {
        ::uselocale(prima);
        ::freelocale(propria);
    }
}

} // namespace

CaratteriInAnticipo::CaratteriInAnticipo()
{
    // Started from a launcher with startup notification, the application's
    // construction takes DESKTOP_STARTUP_ID out of the environment, and
    // unsetenv moves the entries that fontconfig's getenv calls would be
    // reading meanwhile: then there is nothing to overlap with.
    if (std::getenv("DESKTOP_STARTUP_ID")) {
        leggi();
        return;
    }
    // A second thread would otherwise get a heap arena of its own, which
    // reserves 64 MiB of address space (and 128 MiB while it is aligned):
    // under a limit on address space that is the difference between starting
    // and not. This program's few threads allocate little; they all share
    // the main heap.
    ::mallopt(M_ARENA_MAX, 1);
    try {
        lettura = std::jthread(leggi);
    } catch (const std::system_error &) {
        leggi(); // no thread to be had (a process limit, say): the same reading, now
    }
}
#else
// Without fontconfig (Windows) the toolkit asks the system for its fonts:
// there is nothing to read early.
CaratteriInAnticipo::CaratteriInAnticipo() = default;
#endif

void CaratteriInAnticipo::attendi()
{
    if (lettura.joinable())
        lettura.join();
}

} // namespace soldelle
