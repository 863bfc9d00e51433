/*
 * Finds the first node with text in a UI subtree and writes to it.
 */
#include "ui/UiTexts.h"

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

UiNode* LabelOf(UiNode* node) {
    if (!node) return nullptr;
    if (node->Text) return node;
    // A child without a label yields nullptr, so the search moves on.
    for (const auto& child : node->Children())
        if (UiNode* label = LabelOf(child.get())) return label;
    return nullptr;
}

void SetLabel(UiNode* node, const std::string& text) {
    if (UiNode* label = LabelOf(node)) label->Text->text = text;
}

}  // namespace com::ostrune::fennicrest
