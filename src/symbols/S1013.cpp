/*
 * Sets spawn chances in OnSpin and feeds coins in OnSpinWish, the first by prototype, the second
 * by the finder's reach.
 */
#include "symbols/S1013.h"

namespace com::ostrune::fennicrest {

void S1013::OnSpin() {
    // Marks of `s2` without a spawn component are passed over.
    const C* c = cc<C>();
    for (const auto& s : GetSlotMarkByPrototype(c->s2))
        if (auto* spawn = s->GetComponent<SpawnRandomCmp>())
            spawn->SetSpawnPercent(c->percent, true);
}

void S1013::OnSpinWish() {
    const C* c = cc<C>();
    MakeProductionWish(Product(), false);
    for (const auto& s : finder->GetNeighbors())
        if (s->DataID == c->s1) MakeCoinAddWish(InstID, s->InstID, c->add, true);
}

}  // namespace com::ostrune::fennicrest
