#include "symbols/S1104.h"

#include "core/ValueCalculator.h"

namespace com::ostrune::fennicrest {

void S1104::OnSpin() {
    pMax = 0.0;
    mult = 0.0;
    add = 0;
}

void S1104::OnSpinWish() {
    // During a spin the calculator still holds the previous spin's records.
    const auto& values = ValueCalculator::Instance();
    for (const auto& s : GetNeighborsInDeck(0)) {
        const ValueCalculator::Coin* c = values.Find(s->InstID);
        if (!c || c->add * c->mult <= pMax) continue;
        pMax = c->add * c->mult;
        add = c->add;
        mult = c->mult;
    }
    MakeCoinAddWish(InstID, InstID, add, true);
    MakeCoinMultWish(InstID, mult);
}

}  // namespace com::ostrune::fennicrest
