#pragma once
#include <memory>

#include "engine/ui/UiNode.h"

namespace com::ostrune::fennicrest {

class PanelAccount;
class PanelPolicy;

// The account and policy popups the options open, in the menu and during play.
class AccountPopups {
  public:
    AccountPopups();
    ~AccountPopups();
    AccountPopups(const AccountPopups&) = delete;
    AccountPopups& operator=(const AccountPopups&) = delete;

    // Places both layouts into `popups` and builds the panels on them.
    void Mount(UiNode& popups);
    void Reset();

  private:
    std::unique_ptr<PanelAccount> _account;
    std::unique_ptr<PanelPolicy> _policy;
};

}  // namespace com::ostrune::fennicrest
