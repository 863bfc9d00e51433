#pragma once
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// The symbol whose picture in a rich label lies under a screen point; 0 when the point is on
// no picture of a known symbol.
int SymbolIconAt(const UiNode& label, Vec2 point);
// The same, and a short tip names the symbol: a picture in running text stands for a word the
// player may not know yet.
int NameIconAt(const UiNode& label, Vec2 point);

}  // namespace com::ostrune::fennicrest
