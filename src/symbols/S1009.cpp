#include "symbols/S1009.h"

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S1009::OnSpin() {
    _done = false;
    cp->SetSpawnPercent(cc<C>()->percent, true);
}

void S1009::OnSpinWish() {
    MakeProductionWish(Product(), false);
    // One roll per spin, however many gathering passes there are.
    if (!_done && Bingo(cp->SpawnPercent()))
        MakeReplaceWish(GameDeck::Instance().NewSymbolId(), DeckTable::Get(cc<C>()->deck),
                        cp->SpawnWeight);
    _done = true;
}

}  // namespace com::ostrune::fennicrest
