/*
 * Pays out a saved worth that grows by eating: OnSpinWish wishes for _coin coins and for the
 * deck's marks to be eaten, and OnConsumed raises _coin.
 */
#include "symbols/S2020.h"

#include <algorithm>

#include "core/Draws.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S2020::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_coin", _coin);
}

void S2020::OnSpinWish() {
    MakeProductionWish(_coin, false);
    for (const auto& s : GetSlotMarkInDeck(cc<C>()->deck)) MakeConsumWish(s->InstID, true);
}

void S2020::OnConsumed(Symbol& s) {
    const C* c = cc<C>();
    const auto& deck = DeckTable::Get(c->deck);
    // With _coin 8, Product() 3 and max 10, the sum 11 is cut to 10.
    if (Extensions::Contains(deck, s.DataID)) _coin = std::min(_coin + Product(), c->max);
}

}  // namespace com::ostrune::fennicrest
