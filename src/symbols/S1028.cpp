#include "symbols/S1028.h"

#include "core/GameDeck.h"

namespace com::ostrune::fennicrest {

void S1028::OnSpinWish() {
    MakeProductionWish(Product(), false);
    if (done) return;
    done = true;
    const auto& spawns = cc<C>()->spawns;
    // Pairs only: an odd last element has no symbol to go with it.
    for (size_t i = 0; i + 1 < spawns.size(); i += 2) {
        cp->SetSpawnPercent(spawns[i], false);
        if (Bingo(cp->SpawnPercent()))
            MakeSpawnWish(GameDeck::Instance().NewSymbolId(), spawns[i + 1]);
    }
}

}  // namespace com::ostrune::fennicrest
