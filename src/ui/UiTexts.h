#pragma once
#include <string>

namespace com::ostrune::fennicrest {

class UiNode;

// Sets the node's own label, else the first label below it; nothing when there is none.
void SetLabel(UiNode* node, const std::string& text);

}  // namespace com::ostrune::fennicrest
