#pragma once
#include <memory>

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/ui/UiNode.h"
#include "ui/CollectionPanel.h"
#include "ui/InventoryViews.h"

namespace com::ostrune::fennicrest {

// The list of every owned item and essence, one view per symbol id with its count; a view
// opens the detail of the first instance. Binds itself whenever it becomes active.
class PanelItem {
  public:
    static inline PanelItem* Instance = nullptr;

    // `root` is the panel's layout root, already placed in the scene.
    explicit PanelItem(UiNode& root);
    ~PanelItem();
    PanelItem(const PanelItem&) = delete;
    PanelItem& operator=(const PanelItem&) = delete;

    void Bind();

    UiNode& Root() const { return *_root; }
    CollectionPanel& List() { return _list; }
    UiNode& BackButton() const { return *_btBack; }

  private:
    Routine ProcessOnEnable();

    UiNode* _root;
    UiNode* _btBack;
    CollectionPanel _list;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
