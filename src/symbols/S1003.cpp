/*
 * Raises the consume wishes before the production wish; nAdd carries over between passes, so
 * earlier catches still pay.
 */
#include "symbols/S1003.h"

namespace com::ostrune::fennicrest {

void S1003::OnSpinWish() {
    const C* c = cc<C>();
    for (const auto& s : GetNeighborsInDeck(c->deck))
        if (MakeConsumWish(s->InstID, true)) nAdd += 1;
    MakeProductionWish(Product() + nAdd * c->add, false);
}

}  // namespace com::ostrune::fennicrest
