#pragma once
#include <string>

namespace com::ostrune::fennicrest {

class UiNode;

// The node's own label, else the first label below it, depth first; nullptr when none.
UiNode* LabelOf(UiNode* node);
// Sets that label's text; nothing when there is none.
void SetLabel(UiNode* node, const std::string& text);

}  // namespace com::ostrune::fennicrest
