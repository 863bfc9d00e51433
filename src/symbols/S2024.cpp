#include "symbols/S2024.h"

#include "core/Dealer.h"

namespace com::ostrune::fennicrest {

void S2024::OnUse() {
    const C* c = cc<C>();
    // A row without weights draws with the dealer's current ones, not with all-zero weights.
    std::optional<std::vector<double>> rare;
    if (!c->rare.empty()) rare = c->rare;
    Dealer::Instance().ManualDeal(SymbolType::Mark, c->chance, rare);
}

}  // namespace com::ostrune::fennicrest
