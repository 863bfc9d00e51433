#pragma once
#include <string>

namespace com::ostrune::fennicrest {

class UiNode;
class UiTextInput;

// The node's own label, else the first label below it, depth first; nullptr when none.
UiNode* LabelOf(UiNode* node);
// Sets that label's text; nothing when there is none.
void SetLabel(UiNode* node, const std::string& text);
// The node's text field; throws, naming `layout` and the node, unless the node is one a player
// can type into (an input, the text that shows it and the button that takes the tap).
UiTextInput& TextFieldOf(UiNode& node, const std::string& layout);

}  // namespace com::ostrune::fennicrest
