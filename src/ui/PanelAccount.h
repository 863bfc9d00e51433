#pragma once

#include "engine/Routine.h"
#include "engine/RoutineGroup.h"
#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

// Who is logged in, and the logout: it resets the saved game and returns to the start screen.
class PanelAccount {
  public:
    static inline PanelAccount* Instance = nullptr;

    explicit PanelAccount(UiNode& root);
    ~PanelAccount();
    PanelAccount(const PanelAccount&) = delete;
    PanelAccount& operator=(const PanelAccount&) = delete;

    void PopUp();
    void OnLogout();

    UiNode& Root() const { return *_root; }

  private:
    Routine ProcessLogout();

    UiNode* _root;
    UiNode* _lbType;
    UiNode* _lbName;
    UiNode* _btLogout;
    UiNode* _btClose;
    RoutineGroup _routines;
};

}  // namespace com::ostrune::fennicrest
