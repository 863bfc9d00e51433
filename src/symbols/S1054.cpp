/*
 * Puts its times limit back to 1 each spin and tests it after the multiplier wishes, so its last
 * spin still multiplies.
 */
#include "symbols/S1054.h"

namespace com::ostrune::fennicrest {

void S1054::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void S1054::OnSpin() {
    cp->SetTimes(1, true);
    _turn += 1;
}

void S1054::OnSpinWish() {
    MakeProductionWish(Product(), false);
    for (const auto& s : GetNeighborsInDeck(0)) MakeCoinMultWish(s->InstID, cc<C>()->mult);
    if (cp->IsOver(_turn)) MakeConsumWish(InstID, true);
}

}  // namespace com::ostrune::fennicrest
