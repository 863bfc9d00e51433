/*
 * Wishes for the product first, so a failed roll or a lack of neighbours costs only the spoiling.
 */
#include "symbols/S1007.h"

#include "core/Draws.h"

namespace com::ostrune::fennicrest {

void S1007::OnSpin() {
    MakeProductionWish(Product(), false);
    if (!Bingo(cc<C>()->percent)) return;
    if (auto pick = Extensions::Random(GetNeighborsInDeck(0))) MakeCoinMultWish((*pick)->InstID, 0);
}

}  // namespace com::ostrune::fennicrest
