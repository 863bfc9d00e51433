/*
 * Wires a notice page to its open and close buttons. The constructor looks up the layout nodes,
 * fills in the labels and the document text once, and after that the two handlers just switch the
 * page on and off.
 */
#include "ui/PanelAge.h"

#include <stdexcept>

#include "data/StringTable.h"
#include "ui/CollectionPanel.h"
#include "ui/TextDocument.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

constexpr int TextClose = 124;
constexpr int TextBadge = 133;
constexpr int TextTitle = 134;

}  // namespace

PanelAge::PanelAge(UiNode& root) : _root(&root) {
    PanelSettings settings(root);
    _btOpen = &settings.Node("_btOpen");
    _btClose = &settings.Node("_btClose");
    _lbContent = &settings.Node("_lbContent");
    _panel = &settings.Node("_panel");
    // Checked up front because the markup is written through Rich below without another test.
    if (!_lbContent->Rich) throw std::runtime_error("layout PanelAge: _lbContent needs rich text");
    auto file = settings.Strings("_file");
    SetLabel(settings.OptionalNode("_badgeText"), StringTable::Get(TextBadge));
    SetLabel(settings.OptionalNode("_title"), StringTable::Get(TextTitle));
    SetLabel(_btClose, StringTable::Get(TextClose));

    _root->Position = Vec2{0, 0};
    _panel->SetActive(false);
    // The layout can name its own document in _file; the first entry counts, and an empty list
    // falls back to Docs/age.
    _lbContent->Rich->markup = ReadTextDocument(file.empty() ? "Docs/age" : file.front());
    _btOpen->Button->SetHandler([this] { _panel->SetActive(true); });
    _btClose->Button->SetHandler([this] { _panel->SetActive(false); });
}

}  // namespace com::ostrune::fennicrest
