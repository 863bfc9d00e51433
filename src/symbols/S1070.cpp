/*
 * OnSpin rearms the roll that OnSpinWish spends, so repeated wish passes spawn at most once.
 */
#include "symbols/S1070.h"

#include <optional>

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S1070::OnSpin() {
    cp->SetSpawnPercent(cc<C>()->percent, true);
    _roll.Reset();
}

void S1070::OnSpinWish() {
    const C* c = cc<C>();
    int count = static_cast<int>(GetSlotMarkByPrototype(DataID).size());
    // With add 2, extra 3 and count 3, two copies add 1 * 2 each, three add 2 * 5.
    int k = count < c->count ? c->add : c->extra + c->add;
    MakeProductionWish(Product() + (count - 1) * k, false);
    if (_roll.Roll(cp->SpawnPercent()))
        MakeSpawnWish(GameDeck::Instance().NewSymbolId(), DeckTable::Get(c->deck), std::nullopt);
}

}  // namespace com::ostrune::fennicrest
