/*
 * Walks the board's marks and credits those sharing its y; it leaves itself out by instance, so
 * other copies of its kind still gain.
 */
#include "symbols/S1089.h"

#include "core/GameSlot.h"

namespace com::ostrune::fennicrest {

void S1089::OnSpinWish() {
    const int add = cc<C>()->add;
    for (const auto& s : GameSlot::Instance().MarksInSlot())
        if (s->y == y && s->DataID > 1000 && s->InstID != InstID)
            MakeCoinAddWish(InstID, s->InstID, add, true);
    MakeProductionWish(Product(), false);
}

}  // namespace com::ostrune::fennicrest
