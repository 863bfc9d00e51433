#include "symbols/S2034.h"

#include "core/GameDeck.h"
#include "core/GameSlot.h"

namespace com::ostrune::fennicrest {

void S2034::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_nConsumed", _nConsumed);
}

void S2034::OnSpin() {
    const C* c = cc<C>();
    for (const auto& s : GetSlotMarkByPrototype(c->symbol))
        if (auto* spawn = s->GetComponent<SpawnRandomCmp>()) spawn->ScaleSpawnWeight(c->rare);
}

void S2034::OnConsumed(Symbol& s) {
    if (s.DataID == GameSlot::EmptyID) return;
    const C* c = cc<C>();
    _nConsumed += 1;
    // A period of 0 or less is a data fault: count on, but never divide by it.
    if (c->count > 0 && _nConsumed % c->count == 0)
        GameSlot::Instance().AddSymbol(c->symbol, GameDeck::Instance().NewSymbolId(), true);
}

}  // namespace com::ostrune::fennicrest
