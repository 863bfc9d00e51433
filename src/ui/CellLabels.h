#pragma once
#include "core/CellView.h"
#include "core/Symbol.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// Draws a symbol's picture and its own corner labels (turns left, charges, counts) onto an icon
// node with "TL", "TR" and "BL" labels, as its board cell shows them; without a symbol the
// labels are cleared and the picture is left as it is. `ink` is the labels' own colour, which
// a symbol may change for one label.
void BindCellLabels(UiNode& icon, Symbol* symbol, Color ink);
// Writes one corner label; a colour that reads poorly on the light tiles gets a dark rim.
void ApplyCellLabel(UiNode* node, const CellLabel& label);

}  // namespace com::ostrune::fennicrest
