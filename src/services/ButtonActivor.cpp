/*
 * Switches interactivity and look together, in one call.
 */
#include "services/ButtonActivor.h"

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

namespace {

// Stops at an inactive node, so texts below it keep their old colour until a later call finds them
// active.
void PaintTexts(UiNode& node, const Color& color) {
    if (!node.Active()) return;
    if (node.Text) node.Text->color = color;
    if (node.Rich) node.Rich->color = color;
    for (const auto& child : node.Children()) PaintTexts(*child, color);
}

}  // namespace

// Keeps pointers to the node and its Button, so the node must outlive this object.
ButtonActivor::ButtonActivor(UiNode& node, Color clrNormal, Color clrDisable,
                             std::vector<TargetImage> imgs)
    : _node(&node),
      _clrnormal(clrNormal),
      _clrDisable(clrDisable),
      _imgs(std::move(imgs)),
      _bt(node.Button ? &*node.Button : nullptr) {}

bool ButtonActivor::Interactive() const {
    return _bt && _bt->interactable;
}

void ButtonActivor::SetInteractive(bool on) {
    // Without a button the looks still change, while Interactive() stays false.
    if (_bt) _bt->interactable = on;
    PaintTexts(*_node, on ? _clrnormal : _clrDisable);
    for (const auto& t : _imgs)
        if (t.img && t.img->Image) t.img->Image->sprite = on ? t.normal : t.disable;
}

}  // namespace com::ostrune::fennicrest
