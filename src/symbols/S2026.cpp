/*
 * Counts spins until it eats itself, then spawns its deck from the consumption callback.
 */
#include "symbols/S2026.h"

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S2026::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void S2026::OnSpin() {
    _turn += 1;
    if (_turn >= cc<C>()->turn) MakeConsumWish(InstID, true);
}

void S2026::OnConsumed(Symbol& s) {
    // The callback also gets other symbols, so only its own end may spawn the deck.
    if (s.InstID != InstID) return;
    for (int id : DeckTable::Get(cc<C>()->deck))
        MakeSpawnWish(GameDeck::Instance().NewSymbolId(), id);
}

}  // namespace com::ostrune::fennicrest
