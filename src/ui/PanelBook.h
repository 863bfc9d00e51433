#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/UiNode.h"
#include "ui/CollectionPanel.h"
#include "ui/InventoryViews.h"

namespace com::ostrune::fennicrest {

// The collection book: every mark (first tab) or item (second tab) of the symbol table, shown
// once the player has ever picked it, with a badge until its page has been seen.
class PanelBook {
  public:
    using Tab = inventory::Tab;

    static inline PanelBook* Instance = nullptr;
    static constexpr int CollectedTextId = 204;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelBook(UiNode& root);
    ~PanelBook();
    PanelBook(const PanelBook&) = delete;
    PanelBook& operator=(const PanelBook&) = delete;

    // Opens the book; `onClosed` runs after the back button hid it.
    void Popup(std::function<void()> onClosed);
    void Bind();
    void OnBack();

    UiNode& Root() const { return *_root; }
    CollectionPanel& List() { return _list; }
    CollectionPanel& TabList() { return _tabs.List(); }
    UiNode& BackButton() const { return *_btBack; }
    int SelectedTab() const { return _inxTable; }

  private:
    void OnEntry(int id, UiNode* red);

    UiNode* _root;
    inventory::TabStrip _tabs;
    UiNode* _btBack;
    CollectionPanel _list;
    std::string _spLock;
    UiNode* _lbCollected = nullptr;  // "已收集 N/M" of the tab on show
    int _inxTable = 0;
    std::function<void()> _onClosed;
};

}  // namespace com::ostrune::fennicrest
