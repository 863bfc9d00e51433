/*
 * Lays out the active nodes of a row in two passes, first measuring the total width, then placing
 * each pivot.
 */
#include "ui/CentredRow.h"

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

void CentreActiveSideBySide(const std::vector<UiNode*>& nodes, float gap) {
    std::vector<UiNode*> shown;
    float width = 0;
    for (UiNode* node : nodes) {
        if (!node || !node->Active()) continue;
        shown.push_back(node);
        width += node->RectSize().x;
    }
    // Leaves before shown.size() - 1 could wrap around.
    if (shown.empty()) return;
    width += gap * static_cast<float>(shown.size() - 1);
    // Positions are offsets of each pivot from the shared anchor.
    float left = -width / 2;
    for (UiNode* node : shown) {
        const float w = node->RectSize().x;
        // Widths 100 and 60 with gap 20 start at -90; centred pivots land at -40 and 60.
        node->Position.x = left + w * node->Pivot.x;
        left += w + gap;
    }
}

}  // namespace com::ostrune::fennicrest
