/*
 * Wishes for its product and its own consumption each spin, then answers that consumption by
 * drawing earlier eaten marks from the shared Consumed list and wishing for new copies of them.
 */
#include "symbols/S1061.h"

#include <algorithm>

#include "core/Extensions.h"
#include "core/GameDeck.h"
#include "core/GameSlot.h"

namespace com::ostrune::fennicrest {

void S1061::OnSpinWish() {
    MakeProductionWish(Product(), false);
    MakeConsumWish(InstID, true);
}

void S1061::OnConsumed(Symbol& s) {
    if (s.InstID != InstID) return;
    auto& consumed = GameSlot::Instance().Consumed;
    for (int i = 0; i < cc<C>()->count; ++i) {
        // Rebuilt each round because the previous pick has left the list; its own kind is left
        // out, so copies cannot bring each other back.
        SymbolList revivable;
        for (const auto& e : consumed)
            if (e->IsMark() && e->DataID != DataID) revivable.push_back(e);
        auto pick = Extensions::Random(revivable);
        if (!pick) continue;
        // Taken out of the list, so it comes back once only.
        consumed.erase(std::find(consumed.begin(), consumed.end(), *pick));
        MakeSpawnWish(GameDeck::Instance().NewSymbolId(), (*pick)->DataID);
    }
}

}  // namespace com::ostrune::fennicrest
