/*
 * Counts its spins in a saved field that decides both the yield and which corner label is shown.
 */
#include "symbols/S1077.h"

#include <string>

#include "data/Extensions.h"

namespace com::ostrune::fennicrest {

int S1077::Product() const {
    const C* c = cc<C>();
    return _turns < c->turn ? Symbol::Product() : Symbol::Product() + c->add;
}

void S1077::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turns", _turns);
}

void S1077::OnSpin() {
    // Counted before Product reads it: with turn 3, the third spin makes _turns 3, no longer below
    // the limit, and already pays the bonus.
    _turns += 1;
    MakeProductionWish(Product(), false);
}

void S1077::OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    const C* c = cc<C>();
    if (_turns < c->turn) {
        lbTL.text = std::to_string(c->turn - _turns);
        lbTL.color = Blue;
    } else {
        lbBL.text = Extensions::ToSignString(c->add);
        lbBL.color = Green;
    }
}

}  // namespace com::ostrune::fennicrest
