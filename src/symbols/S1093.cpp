/*
 * Turns the marks it eats from its row into a saved, lasting rise of its own yield.
 */
#include "symbols/S1093.h"

#include "core/GameSlot.h"
#include "data/Extensions.h"

namespace com::ostrune::fennicrest {

void S1093::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_grow", _grow);
}

void S1093::OnSpin() {
    int n = 0;
    // The consume wish stands last in the test, so it is raised only for marks that qualify, and a
    // refused wish is not counted.
    for (const auto& s : GameSlot::Instance().MarksInSlot())
        if (s->y == y && s->DataID > 1000 && s->P->rarity == 1 && MakeConsumWish(s->InstID, true))
            ++n;
    // Raised before the production wish, so this spin's meals already pay.
    _grow += n * cc<C>()->add;
    MakeProductionWish(_grow + Product(), false);
}

void S1093::OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) {
    lbBL.text = Extensions::ToSignString(_grow);
    lbBL.color = Green;
}

}  // namespace com::ostrune::fennicrest
