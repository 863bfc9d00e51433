/*
 * Turns its neighbours into consume and multiplier wishes, then consumes itself even when it found
 * none to eat.
 */
#include "symbols/S1069.h"

namespace com::ostrune::fennicrest {

void S1069::OnSpinWish() {
    const double mult = cc<C>()->mult;
    for (const auto& s : GetNeighborsInDeck(0)) {
        // A neighbour that stays gets no multiplier either.
        if (!s->Removable()) continue;
        MakeConsumWish(s->InstID, true);
        MakeCoinMultWish(s->InstID, mult);
    }
    MakeConsumWish(InstID, true);
    MakeProductionWish(Product(), false);
}

}  // namespace com::ostrune::fennicrest
