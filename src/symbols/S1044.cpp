/*
 * Eats itself at its spin limit and pays out in OnConsumed, so an earlier end pays as well.
 */
#include "symbols/S1044.h"

#include <string>

#include "core/GameDeck.h"

namespace com::ostrune::fennicrest {

void S1044::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void S1044::OnSpinWish() {
    MakeProductionWish(Product(), false);
    if (_turn >= cc<C>()->turn) MakeConsumWish(InstID, true);
}

void S1044::OnConsumed(Symbol& s) {
    if (s.InstID != InstID) return;
    const C* c = cc<C>();
    // The larger wish is kept: product 2 with add 5 yields 7, not 9.
    MakeProductionWish(Product() + c->add, false);
    // A `symbol` of 0 spawns nothing.
    if (c->symbol != 0) MakeSpawnWish(GameDeck::Instance().NewSymbolId(), c->symbol);
}

void S1044::OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    lbTL.text = std::to_string(cc<C>()->turn - _turn);
    lbTL.color = Red;
}

}  // namespace com::ostrune::fennicrest
