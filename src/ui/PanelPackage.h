#pragma once
#include <memory>

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/ui/UiNode.h"
#include "ui/CollectionPanel.h"
#include "ui/InventoryViews.h"

namespace com::ostrune::fennicrest {

// The owned marks, the consumed ones and the removed ones on three tabs, grouped by symbol id
// with a total. Binds itself whenever it becomes active while a board exists.
class PanelPackage {
  public:
    using Tab = inventory::Tab;
    static constexpr int TotalTextId = 40;

    static inline PanelPackage* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelPackage(UiNode& root);
    ~PanelPackage();
    PanelPackage(const PanelPackage&) = delete;
    PanelPackage& operator=(const PanelPackage&) = delete;

    void Bind();
    void OnDetailOpen(int dataId);

    UiNode& Root() const { return *_root; }
    CollectionPanel& List() { return _list; }
    CollectionPanel& TabList() { return _tabs.List(); }
    UiNode& BackButton() const { return *_btBack; }
    int SelectedTab() const { return _inxTable; }

  private:
    Routine ProcessOnEnable();

    UiNode* _root;
    inventory::TabStrip _tabs;
    UiNode* _btBack;
    CollectionPanel _list;
    UiNode* _lbTotal;
    int _inxTable = 0;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
