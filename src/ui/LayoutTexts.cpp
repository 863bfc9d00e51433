#include "ui/LayoutTexts.h"

#include <spdlog/spdlog.h>

#include "data/StringTable.h"

namespace com::ostrune::fennicrest {

UiNode* FirstLabel(UiNode& node) {
    if (node.Text) return &node;
    for (const auto& child : node.Children())
        if (UiNode* label = FirstLabel(*child)) return label;
    return nullptr;
}

void ApplyLayoutTexts(UiNode& root) {
    const auto* texts = root.Field("_texts");
    if (!texts || !texts->is_object()) return;
    for (auto it = texts->begin(); it != texts->end(); ++it) {
        UiNode* node = root.Find(it.key());
        UiNode* label = node ? FirstLabel(*node) : nullptr;
        if (!label || !it.value().is_number_integer()) {
            spdlog::warn("Layout {}: text \"{}\" has no label or no text id", root.Name, it.key());
            continue;
        }
        label->Text->text = StringTable::Get(it.value().get<int>());
    }
}

}  // namespace com::ostrune::fennicrest
