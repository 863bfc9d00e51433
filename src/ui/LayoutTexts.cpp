/*
 * Walks the node tree from the top down, filling plain text and rich markup from the string table;
 * a node without an integer id keeps its text, but its children are still visited.
 */
#include "ui/LayoutTexts.h"

#include "data/StringTable.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

void ApplyLayoutTexts(UiNode& root) {
    if (const auto* id = root.Field(LayoutTextField); id && id->is_number_integer()) {
        std::string text = StringTable::Get(id->get<int>());
        if (root.Text) root.Text->text = text;
        if (root.Rich) root.Rich->markup = text;
    }
    for (const auto& child : root.Children()) ApplyLayoutTexts(*child);
}

}  // namespace com::ostrune::fennicrest
