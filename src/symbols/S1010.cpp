/*
 * Raises one multiplier wish per matching neighbour, apart from the wish for its own product.
 */
#include "symbols/S1010.h"

namespace com::ostrune::fennicrest {

void S1010::OnSpinWish() {
    const C* c = cc<C>();
    MakeProductionWish(Product(), false);
    for (const auto& s : GetNeighborsInDeck(c->deck)) MakeCoinMultWish(s->InstID, c->mult);
}

}  // namespace com::ostrune::fennicrest
