/*
 * Ages by a saved spin count and eats itself at the limit; the spawns hang on OnConsumed, so being
 * eaten early releases them too.
 */
#include "symbols/S1042.h"

#include <optional>
#include <string>

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S1042::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void S1042::OnSpinWish() {
    MakeProductionWish(Product(), false);
    // With turn 3 this first holds in the third spin, when the corner shows 0.
    if (_turn >= cc<C>()->turn) MakeConsumWish(InstID, true);
}

void S1042::OnConsumed(Symbol& s) {
    if (s.InstID != InstID) return;
    const C* c = cc<C>();
    const auto& deck = DeckTable::Get(c->deck);
    for (int i = 0; i < c->count; ++i)
        MakeSpawnWish(GameDeck::Instance().NewSymbolId(), deck, std::nullopt);
}

void S1042::OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    lbTL.text = std::to_string(cc<C>()->turn - _turn);
    lbTL.color = Red;
}

}  // namespace com::ostrune::fennicrest
