#include "symbols/S1061.h"

#include <algorithm>

#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "engine/Random.h"

namespace com::ostrune::fennicrest {

void S1061::OnSpinWish() {
    MakeProductionWish(Product(), false);
    MakeConsumWish(InstID, true);
}

void S1061::OnConsumed(Symbol& s) {
    if (s.InstID != InstID) return;
    auto& consumed = GameSlot::Instance().Consumed;
    const auto revivable = [this](const SymbolPtr& e) {
        return e->IsMark() && e->DataID != DataID;
    };
    for (int i = 0; i < cc<C>()->count; ++i) {
        // Drawn by position among the revivable ones, without copying them out of a long list.
        const auto n = std::count_if(consumed.begin(), consumed.end(), revivable);
        if (n == 0) continue;
        auto k = EngineRandom::Instance().Range(0, static_cast<int>(n));
        auto pick = std::find_if(consumed.begin(), consumed.end(),
                                 [&](const SymbolPtr& e) { return revivable(e) && k-- == 0; });
        const int pid = (*pick)->DataID;
        // Taken out of the list, so it comes back once only.
        consumed.erase(std::find(consumed.begin(), consumed.end(), *pick));
        MakeSpawnWish(GameDeck::Instance().NewSymbolId(), pid);
    }
}

}  // namespace com::ostrune::fennicrest
