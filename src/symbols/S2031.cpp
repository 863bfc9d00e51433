/*
 * Joins a fixed yield with eating: OnSpinWish asks for the deck's marks to be consumed, and
 * OnConsumed answers each matching symbol with a coin wish.
 */
#include "symbols/S2031.h"

#include "core/Draws.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S2031::OnSpinWish() {
    MakeProductionWish(Product(), false);
    for (const auto& s : GetSlotMarkInDeck(cc<C>()->deck)) MakeConsumWish(s->InstID, true);
}

void S2031::OnConsumed(Symbol& s) {
    const C* c = cc<C>();
    const auto& deck = DeckTable::Get(c->deck);
    if (Extensions::Contains(deck, s.DataID)) MakeCoinAddWish(s.InstID, InstID, c->add, true);
}

}  // namespace com::ostrune::fennicrest
