/*
 * Arms its roll in OnSpin, then wishes for its yield, a possible spawn and its neighbours' coins
 * in OnSpinWish.
 */
#include "symbols/S1106.h"

#include "core/GameDeck.h"

namespace com::ostrune::fennicrest {

void S1106::OnSpin() {
    _done = false;
    cp->SetSpawnPercent(cc<C>()->percent, true);
}

void S1106::OnSpinWish() {
    const C* c = cc<C>();
    MakeProductionWish(Product(), false);
    if (!_done && Bingo(cp->SpawnPercent()))
        MakeSpawnWish(GameDeck::Instance().NewSymbolId(), c->symbol);
    for (const auto& s : GetNeighborsInDeck(c->deck))
        MakeCoinAddWish(InstID, s->InstID, c->add, true);
    // Set whatever the roll gave, so later passes of the spin cannot try again.
    _done = true;
}

}  // namespace com::ostrune::fennicrest
