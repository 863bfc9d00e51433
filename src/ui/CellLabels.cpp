/*
 * Shows a symbol's picture and corner labels on an icon node. BindCellLabels fills defaults, lets
 * the symbol change them in HandleOnBind, then writes the results back through ApplyCellLabel,
 * which skips corners the icon lacks.
 */
#include "ui/CellLabels.h"

#include "core/CellView.h"
#include "data/GameAssets.h"
#include "engine/ui/Contrast.h"

namespace com::ostrune::fennicrest {

namespace {

// Red, green and blue labels read poorly on the light symbol tiles: they get a dark rim.
constexpr Color LightTile{1, 1, 1, 1};
constexpr Color LabelRim{0.12f, 0.06f, 0.02f, 1};

}  // namespace

void ApplyCellLabel(UiNode* node, const CellLabel& label) {
    if (!node || !node->Text) return;
    node->Text->text = label.text;
    node->Text->color = label.color;
    // Contrast is measured against white; an empty label gets a transparent outline, which also
    // clears a rim left by an earlier bind.
    const bool faint = ContrastRatio(label.color, LightTile) < ReadableContrast;
    node->Text->outline = faint && !label.text.empty() ? LabelRim : Color{0, 0, 0, 0};
}

void BindCellLabels(UiNode& icon, Symbol* symbol, Color ink) {
    UiNode* corners[] = {icon.Find("TL"), icon.Find("TR"), icon.Find("BL")};
    if (!symbol) {
        for (UiNode* corner : corners) ApplyCellLabel(corner, CellLabel{{}, ink});
        return;
    }
    // Starts from the icon's present colour, so a symbol that leaves it alone keeps it.
    CellImage img{GameAssets::SpriteName(symbol->DataID), icon.Image ? icon.Image->color : Color{}};
    CellLabel tl{{}, ink}, tr{{}, ink}, bl{{}, ink};
    symbol->HandleOnBind(img, tl, tr, bl);
    if (icon.Image) {
        icon.Image->sprite = img.sprite;
        icon.Image->color = img.color;
    }
    ApplyCellLabel(corners[0], tl);
    ApplyCellLabel(corners[1], tr);
    ApplyCellLabel(corners[2], bl);
}

}  // namespace com::ostrune::fennicrest
