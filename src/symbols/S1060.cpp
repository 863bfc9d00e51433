/*
 * Yields its product and ages out: _turn is saved, while the times limit is put back to 1 each
 * spin.
 */
#include "symbols/S1060.h"

namespace com::ostrune::fennicrest {

void S1060::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void S1060::OnSpin() {
    _turn += 1;
    cp->SetTimes(1, true);
}

void S1060::OnSpinWish() {
    MakeProductionWish(Product(), false);
    if (cp->IsOver(_turn)) MakeConsumWish(InstID, true);
}

}  // namespace com::ostrune::fennicrest
