/*
 * Counts spins in the saved _turns and, from spin `turn` on, wishes itself eaten; done keeps that
 * to one wish per spin.
 */
#include "symbols/S0002.h"

#include <string>

namespace com::ostrune::fennicrest {

void S0002::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turns", _turns);
}

void S0002::OnSpin() {
    done = false;
    _turns += 1;
}

void S0002::OnSpinWish() {
    if (!done && _turns >= cc<C>()->turn) {
        done = true;
        MakeConsumWish(InstID, true);
    }
}

void S0002::OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    // With turn 3, the first spin shows 2.
    lbTL.text = std::to_string(cc<C>()->turn - _turns);
    lbTL.color = Red;
}

}  // namespace com::ostrune::fennicrest
