/*
 * OnSpin rearms the roll and restores the configured chance; OnSpinWish wishes for the product on
 * every pass but can make a mark only on the first.
 */
#include "symbols/DeckMarkRoller.h"

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void DeckMarkRoller::OnSpin() {
    _roll.Reset();
    cp->SetSpawnPercent(cc<C>()->percent, true);
}

void DeckMarkRoller::OnSpinWish() {
    MakeProductionWish(Product(), false);
    if (_roll.Roll(cp->SpawnPercent()))
        MakeMarkWish(GameDeck::Instance().NewSymbolId(), DeckTable::Get(cc<C>()->deck),
                     cp->SpawnWeight);
}

}  // namespace com::ostrune::fennicrest
