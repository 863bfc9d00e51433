#pragma once
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// Fills the fixed labels of a layout from the string table. The root's field "_texts" maps
// label paths (relative to the root) to text ids: {"_texts": {"frame/title": 120}}. A path
// naming a node without a label finds the first label below it.
void ApplyLayoutTexts(UiNode& root);

// The node's own label, or the first one below it; nullptr when none.
UiNode* FirstLabel(UiNode& node);

}  // namespace com::ostrune::fennicrest
