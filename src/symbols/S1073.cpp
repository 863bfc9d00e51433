/*
 * Rolls for a spawn once per spin and counts the hits in a saved total that outlives the spin,
 * until that total ends the symbol.
 */
#include "symbols/S1073.h"

#include <optional>
#include <string>

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S1073::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_nSpawn", _nSpawn);
}

void S1073::OnSpin() {
    done = false;
    cp->SetSpawnPercent(cc<C>()->percent, true);
}

void S1073::OnSpinWish() {
    const C* c = cc<C>();
    MakeProductionWish(Product(), false);
    // Later passes of the spin still make the production wish above but cannot roll again.
    if (done) return;
    done = true;
    if (!Bingo(cp->SpawnPercent())) return;
    // A draw that finds no option still uses up one of its spawns.
    MakeSpawnWish(GameDeck::Instance().NewSymbolId(), DeckTable::Get(c->deck), std::nullopt);
    _nSpawn += 1;
    // With count 3 the third hit raises this, in the same spin as its spawn wish.
    if (_nSpawn >= c->count) MakeConsumWish(InstID, true);
}

void S1073::OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    lbTL.text = std::to_string(cc<C>()->count - _nSpawn);
    lbTL.color = Red;
}

}  // namespace com::ostrune::fennicrest
