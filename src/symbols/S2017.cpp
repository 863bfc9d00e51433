/*
 * Spin end feeds a persisted sum, and use pays out from it.
 */
#include "symbols/S2017.h"

#include "core/PlayScreens.h"
#include "core/ValueCalculator.h"

namespace com::ostrune::fennicrest {

void S2017::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Double("_amount", _amount);
}

void S2017::OnSpinEnd() {
    // The comparison is strict: with coin 10, a spin of 9 adds and one of 10 does not.
    if (ValueCalculator::Instance().Money < cc<C>()->coin) _amount += Product();
}

void S2017::OnUse() {
    PlayScreens::Current().Coin->CollectFromItem(InstID, _amount);
}

}  // namespace com::ostrune::fennicrest
