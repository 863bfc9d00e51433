#include "symbols/S1041.h"

#include "data/Extensions.h"

namespace com::ostrune::fennicrest {

void S1041::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_grow", _grow);
}

void S1041::OnSpinWish() {
    const C* c = cc<C>();
    // Only newly raised consume wishes count, so later passes of the spin do not grow it again.
    for (const auto& s : GetNeighborsInDeck(c->deck))
        if (MakeConsumWish(s->InstID, true)) _grow += 1;
    MakeProductionWish(Product() + _grow * c->add, false);
}

void S1041::OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    lbBL.text = Extensions::ToSignString(_grow);
    lbBL.color = Green;
}

}  // namespace com::ostrune::fennicrest
