#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/UiNode.h"
#include "ui/CollectionPanel.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

// Parts the inventory screens (detail, item list, package, book) share.
namespace inventory {

void SetSprite(UiNode* node, const std::string& sprite);
// A sprite name the layout gives in a field ("" when absent).
std::string StringField(const PanelSettings& settings, std::string_view field);
// A colour field: [r, g, b(, a)] in 0..1 or "#RRGGBB[AA]".
Color ColorField(UiNode& root, std::string_view field, Color fallback);
// A button of the layout; the error names the field when the node has none.
UiNode& ButtonField(const PanelSettings& settings, std::string_view field, std::string_view layout);
// Replaces every press handler of a view's button (pooled views keep theirs otherwise).
void SetPress(UiNode& view, std::function<void()> action);

// When the list sits in a scroll view's "content", the content grows to hold its active views
// (plus `margin` below the last) and the view's offset stays in range.
void FitScrollContent(const CollectionPanel& list, float margin = 16);
// Back to the first row, when the list sits in a scroll view (another tab was chosen).
void ScrollToTop(const CollectionPanel& list);

// (symbol id, count) entries of the symbols a filter keeps, grouped by id in order of first
// appearance.
template <class List, class Keep>
std::vector<std::pair<int, int>> GroupById(const List& symbols, Keep keep) {
    std::vector<std::pair<int, int>> entries;
    for (const auto& s : symbols) {
        if (!keep(*s)) continue;
        auto it = entries.begin();
        while (it != entries.end() && it->first != s->DataID) ++it;
        if (it == entries.end())
            entries.emplace_back(s->DataID, 1);
        else
            it->second += 1;
    }
    return entries;
}

// A tab of the package and of the book: the selected look and the id of its title text.
struct Tab {
    std::string sprite;
    int name = 0;
};

// The tab row of a panel: the views of `_tbList` bound to `_tabs`, the selected one's text in
// `_clrTabText1` and its sprite shown in `_imgTab` behind it; a press selects a tab.
class TabStrip {
  public:
    // Reads `_tabs`, `_clrTabText1`, `_clrTabText2`, `_imgTab` and `_tbList`.
    TabStrip(const PanelSettings& settings, UiNode& root, std::string_view layout);

    void Bind(int selected, std::function<void(int index)> onSelect);
    const std::vector<Tab>& Tabs() const { return _tabs; }
    CollectionPanel& List() { return _tbList; }

  private:
    std::vector<Tab> _tabs;
    Color _clrTabText1;
    Color _clrTabText2;
    UiNode* _imgTab;
    CollectionPanel _tbList;
};

}  // namespace inventory
}  // namespace com::ostrune::fennicrest
