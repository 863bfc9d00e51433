/*
 * Finds the part of a layout node that carries text or takes typing, so callers can pass a button
 * and reach the label inside it.
 */
#include "ui/UiTexts.h"

#include <stdexcept>

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

UiNode* LabelOf(UiNode* node) {
    // Null is accepted here, so SetLabel can pass on its node untested.
    if (!node) return nullptr;
    if (node->Text) return node;
    for (const auto& child : node->Children())
        if (UiNode* label = LabelOf(child.get())) return label;
    return nullptr;
}

void SetLabel(UiNode* node, const std::string& text) {
    if (UiNode* label = LabelOf(node)) label->Text->text = text;
}

UiTextInput& TextFieldOf(UiNode& node, const std::string& layout) {
    if (!node.TextInput || !node.Text || !node.Button)
        throw std::runtime_error("layout " + layout + ": " + node.Path() +
                                 " is no text field (it needs a button, an input and a text)");
    return *node.TextInput;
}

}  // namespace com::ostrune::fennicrest
