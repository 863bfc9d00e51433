/*
 * Builds the account and policy panels on freshly loaded layouts under one parent node, and drops
 * them again on Reset or destruction.
 */
#include "ui/AccountPopups.h"

#include <vector>

#include "engine/ui/UiLayout.h"
#include "services/Settings.h"
#include "ui/PanelAccount.h"
#include "ui/PanelPolicy.h"

namespace com::ostrune::fennicrest {

// Constructor and destructor are defined here because the header only forward declares the panels,
// and unique_ptr needs their full types to delete them.
AccountPopups::AccountPopups() = default;

AccountPopups::~AccountPopups() {
    Reset();
}

void AccountPopups::Mount(UiNode& popups) {
    std::vector<PanelPolicy::LinkData> links;
    for (const auto& link : Settings::Instance().PolicyLinks())
        links.push_back({link.id, link.url});
    _account =
        std::make_unique<PanelAccount>(popups.AddChild(LoadLayout(LayoutPath("PanelAccount"))));
    _policy = std::make_unique<PanelPolicy>(popups.AddChild(LoadLayout(LayoutPath("PanelPolicy"))),
                                            std::move(links));
}

void AccountPopups::Reset() {
    // The panels go in the reverse of the order Mount built them.
    _policy.reset();
    _account.reset();
}

}  // namespace com::ostrune::fennicrest
