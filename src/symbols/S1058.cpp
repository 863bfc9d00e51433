/*
 * Wishes itself eaten and leaves the spawning to OnConsumed, which acts on its own id only; a
 * `count` of 0 spawns nothing.
 */
#include "symbols/S1058.h"

#include "core/GameDeck.h"

namespace com::ostrune::fennicrest {

void S1058::OnSpinWish() {
    MakeProductionWish(Product(), false);
    MakeConsumWish(InstID, true);
}

void S1058::OnConsumed(Symbol& s) {
    if (s.InstID != InstID) return;
    const C* c = cc<C>();
    for (int i = 0; i < c->count; ++i)
        MakeSpawnWish(GameDeck::Instance().NewSymbolId(), SymbolType::Item, c->rare);
}

}  // namespace com::ostrune::fennicrest
