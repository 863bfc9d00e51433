#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/ui/UiNode.h"
#include "ui/CollectionPanel.h"

namespace com::ostrune::fennicrest {

// The strip of owned items and essences: one slot per symbol id with its count. Coins that an
// item earns start their flight from its slot.
class PanelItemBar {
  public:
    // (symbol id, count); (0, 0) is an empty slot.
    using Entry = std::pair<int, int>;
    static constexpr int MinSlots = 7;
    // Item coins start this far below the slot's centre, on its count.
    static constexpr float CoinDrop = 25;

    static inline PanelItemBar* Instance = nullptr;

    // `root` is the bar's layout root, already placed in the scene.
    explicit PanelItemBar(UiNode& root);
    ~PanelItemBar();
    PanelItemBar(const PanelItemBar&) = delete;
    PanelItemBar& operator=(const PanelItemBar&) = delete;

    void Bind();
    // World start point of the coins of an item id.
    Vec2 GetPosition(int dataId) const;

    // The bar's entries for the current board: items and essences grouped by id in board
    // order, padded with empty slots up to MinSlots.
    static std::vector<Entry> Entries();

    UiNode& Root() const { return *_root; }
    CollectionPanel& List() { return _list; }

  private:
    UiNode* _root;
    CollectionPanel _list;
    UiNode* _anchorItem;
};

}  // namespace com::ostrune::fennicrest
