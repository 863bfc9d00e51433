/*
 * OnSpin has to run before OnSpinWish in a spin: it resets the roll and sets the spawn chance that
 * decides whether a spawn wish joins the coin wishes.
 */
#include "symbols/S1106.h"

#include "core/GameDeck.h"

namespace com::ostrune::fennicrest {

void S1106::OnSpin() {
    _roll.Reset();
    cp->SetSpawnPercent(cc<C>()->percent, true);
}

void S1106::OnSpinWish() {
    const C* c = cc<C>();
    MakeProductionWish(Product(), false);
    if (_roll.Roll(cp->SpawnPercent()))
        MakeSpawnWish(GameDeck::Instance().NewSymbolId(), c->symbol);
    for (const auto& s : GetNeighborsInDeck(c->deck))
        MakeCoinAddWish(InstID, s->InstID, c->add, true);
}

}  // namespace com::ostrune::fennicrest
