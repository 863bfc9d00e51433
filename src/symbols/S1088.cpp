/*
 * Looks for empty marks around it: finding one keeps it going, finding none makes it pay extra and
 * eat itself.
 */
#include "symbols/S1088.h"

#include "core/GameSlot.h"

namespace com::ostrune::fennicrest {

void S1088::OnSpin() {
    const C* c = cc<C>();
    bool fed = false;
    // Deck 0 does not filter out empties, so they can be found here.
    for (const auto& s : GetNeighborsInDeck(0)) {
        if (s->DataID != GameSlot::EmptyID) continue;
        MakeCoinAddWish(InstID, s->InstID, c->add, true);
        fed = true;
    }
    if (fed) {
        MakeProductionWish(Product(), false);
    } else {
        MakeProductionWish(Product() + c->consume, false);
        MakeConsumWish(InstID, true);
    }
}

}  // namespace com::ostrune::fennicrest
