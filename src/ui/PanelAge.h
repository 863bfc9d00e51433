#pragma once

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// The age-rating notice of the start screen: a badge that opens the notice page.
class PanelAge {
  public:
    explicit PanelAge(UiNode& root);
    PanelAge(const PanelAge&) = delete;
    PanelAge& operator=(const PanelAge&) = delete;

    UiNode& Root() const { return *_root; }
    UiNode& Page() const { return *_panel; }

  private:
    UiNode* _root;
    UiNode* _btOpen;
    UiNode* _btClose;
    UiNode* _lbContent;
    UiNode* _panel;
};

}  // namespace com::ostrune::fennicrest
