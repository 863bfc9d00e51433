#include "symbols/S2056.h"

#include "core/GameSlot.h"

namespace com::ostrune::fennicrest {

void S2056::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_consumed", _consumed);
    fields.Int("_coin", _coin);
}

void S2056::OnConsumed(Symbol& s) {
    if (s.DataID == GameSlot::EmptyID) return;
    const C* c = cc<C>();
    _consumed += 1;
    // A period of 0 or less is a data fault: count on, but never divide by it.
    if (c->count > 0 && _consumed % c->count == 0) _coin += c->add;
}

}  // namespace com::ostrune::fennicrest
