/*
 * Counts spins in the saved _turns and, once they reach `turn`, wishes to be replaced by `symbol`
 * under a new id.
 */
#include "symbols/S1040.h"

#include <string>

#include "core/GameDeck.h"

namespace com::ostrune::fennicrest {

void S1040::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turns", _turns);
}

void S1040::OnSpin() {
    done = false;
    _turns += 1;
}

void S1040::OnSpinWish() {
    const C* c = cc<C>();
    MakeProductionWish(Product(), false);
    if (!done && _turns >= c->turn) {
        // Later passes of the same spin then neither take another id nor repeat the wish.
        done = true;
        MakeReplaceWish(GameDeck::Instance().NewSymbolId(), c->symbol);
    }
}

void S1040::OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    lbTL.text = std::to_string(cc<C>()->turn - _turns);
    lbTL.color = Red;
}

}  // namespace com::ostrune::fennicrest
