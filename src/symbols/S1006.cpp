/*
 * Makes one production wish per spin; a hit with no removable neighbour earns no bonus. Product 1
 * and add 5 give 6 after eating, otherwise 1.
 */
#include "symbols/S1006.h"

#include "core/Draws.h"

namespace com::ostrune::fennicrest {

void S1006::OnSpin() {
    const C* c = cc<C>();
    int coin = Product();
    if (Bingo(c->percent)) {
        SymbolRefs prey = GetNeighborsInDeck(0);
        prey.Filter([](const Symbol& s) { return s.Removable(); });
        if (auto pick = Extensions::Random(prey)) {
            MakeConsumWish((*pick)->InstID, true);
            coin += c->add;
        }
    }
    MakeProductionWish(coin, false);
}

}  // namespace com::ostrune::fennicrest
