#pragma once
#include "core/Symbol.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// Draws a symbol's picture and its own corner labels (turns left, charges, counts) onto an icon
// node with "TL", "TR" and "BL" labels, as its board cell shows them; without a symbol the
// labels are cleared and the picture is left as it is. `ink` is the labels' own colour, which
// a symbol may change for one label.
void BindCellLabels(UiNode& icon, Symbol* symbol, Color ink);

}  // namespace com::ostrune::fennicrest
