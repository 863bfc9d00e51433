/*
 * Wishes itself eaten only when this pass newly raised a consume wish on some neighbour.
 */
#include "symbols/S1021.h"

namespace com::ostrune::fennicrest {

void S1021::OnSpinWish() {
    MakeProductionWish(Product(), false);
    bool ate = false;
    for (const auto& s : GetNeighborsInDeck(cc<C>()->deck))
        if (MakeConsumWish(s->InstID, true)) ate = true;
    if (ate) MakeConsumWish(InstID, true);
}

}  // namespace com::ostrune::fennicrest
