#include "ui/UiTexts.h"

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

namespace {

UiNode* LabelOf(UiNode& node) {
    if (node.Text) return &node;
    for (const auto& child : node.Children())
        if (UiNode* label = LabelOf(*child)) return label;
    return nullptr;
}

}  // namespace

void SetLabel(UiNode* node, const std::string& text) {
    if (UiNode* label = node ? LabelOf(*node) : nullptr) label->Text->text = text;
}

}  // namespace com::ostrune::fennicrest
