#include "symbols/S1079.h"

#include "core/Draws.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S1079::OnSpin() {
    const C* c = cc<C>();
    const auto& ids = DeckTable::Get(c->deck);
    Deck.insert(Deck.end(), ids.begin(), ids.end());
    Mult *= c->mult;
}

void S1079::OnSpinWish() {
    MakeProductionWish(Product(), false);
    for (const auto& s : GetNeighborsInDeck(0)) {
        if (!Extensions::Contains(Deck, s->DataID)) continue;
        // Only a newly raised consume pays, so later passes of the spin add nothing twice.
        if (MakeConsumWish(s->InstID, true))
            MakeCoinAddWish(s->InstID, InstID, static_cast<int>(s->Product() * Mult), false);
    }
}

void S1079::OnSpinEnd() {
    Mult = 1.0;
    Deck.clear();
}

}  // namespace com::ostrune::fennicrest
