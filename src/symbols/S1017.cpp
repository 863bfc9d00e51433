/*
 * Turns its own consumption into spawn wishes, each under a fresh id.
 */
#include "symbols/S1017.h"

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S1017::OnConsumed(Symbol& s) {
    // The call may concern another symbol, which must not trigger the spawns.
    if (s.InstID != InstID) return;
    const C* c = cc<C>();
    const auto& deck = DeckTable::Get(c->deck);
    for (int i = 0; i < c->count; ++i)
        MakeSpawnWish(GameDeck::Instance().NewSymbolId(), deck, cp->SpawnWeight);
}

}  // namespace com::ostrune::fennicrest
