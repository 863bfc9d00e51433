/*
 * Readies its roll and spawn chance in OnSpin, which has to run before OnSpinWish reads them.
 */
#include "symbols/S1062.h"

#include <optional>

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S1062::OnSpin() {
    done = false;
    cp->SetSpawnPercent(cc<C>()->percent, true);
}

void S1062::OnSpinWish() {
    const C* c = cc<C>();
    MakeProductionWish(Product(), false);
    if (!done) {
        // Set before the roll, so a failed roll also uses up this spin's chance if OnSpinWish runs
        // again.
        done = true;
        if (Bingo(cp->SpawnPercent()))
            MakeSpawnWish(GameDeck::Instance().NewSymbolId(), DeckTable::Get(c->deck),
                          std::nullopt);
    }
    for (const auto& s : GetNeighborsInDeck(c->deck)) MakeCoinMultWish(s->InstID, c->mult);
}

}  // namespace com::ostrune::fennicrest
