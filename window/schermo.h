// Whether the window system the toolkit would use can be reached at all,
// checked before the toolkit starts, which would otherwise abort.
#pragma once

namespace soldelle {

bool schermoDisponibile();

} // namespace soldelle
