/*
 * Rolls for a spawn in the first wish pass of each spin and ages out by a saved spin count.
 */
#include "symbols/S1045.h"

#include <optional>
#include <string>

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S1045::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void S1045::OnSpin() {
    done = false;
    _turn += 1;
}

void S1045::OnSpinWish() {
    const C* c = cc<C>();
    MakeProductionWish(Product(), false);
    if (!done) {
        // Set whether or not the roll wins, so later passes cannot roll again.
        done = true;
        cp->SetSpawnPercent(c->percent, true);
        if (Bingo(cp->SpawnPercent()))
            MakeSpawnWish(GameDeck::Instance().NewSymbolId(), DeckTable::Get(c->deck),
                          std::nullopt);
    }
    // Stands after the roll, so the last spin still has its chance to spawn.
    if (_turn >= c->turn) MakeConsumWish(InstID, true);
}

void S1045::OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    lbTL.text = std::to_string(cc<C>()->turn - _turn);
    lbTL.color = Red;
}

}  // namespace com::ostrune::fennicrest
