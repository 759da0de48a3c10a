// A Qt key event read for the drill: which named key it is, the character
// it types and the modifiers held. What each means is the drill's
// (tasti::perIlGioco); leaving every other key to Qt is Form1's.
#pragma once

#include "tasti.h"

class QKeyEvent;

namespace soldelle::tastiera {

tasti::Pressione pressione(const QKeyEvent &evento);

} // namespace soldelle::tastiera
