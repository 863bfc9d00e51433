/*
 * Each spin's product is yielded and subtracted from a persisted sum that use pays from.
 */
#include "symbols/S2044.h"

#include "core/PlayScreens.h"

namespace com::ostrune::fennicrest {

void S2044::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_amount", _amount);
}

void S2044::OnSpin() {
    MakeProductionWish(Product(), false);
    // A product of -3 raises the sum by 3.
    _amount -= Product();
}

void S2044::OnUse() {
    PlayScreens::Current().Coin->CollectFromItem(InstID, cc<C>()->mult * _amount);
}

}  // namespace com::ostrune::fennicrest
