// A Qt key event read for the drill's key mapping: which named key it is,
// the character it types and the modifiers held. What each means is the
// mapping's; leaving every other key to Qt is Form1's.
#pragma once

#include "tasti.h"

#include <optional>

class QKeyEvent;

namespace soldelle::tastiera {

using tasti::Comando;
using tasti::Tasto;

std::optional<Tasto> perIlGioco(const QKeyEvent &evento);

} // namespace soldelle::tastiera
