/*
 * Adds a board pattern bonus to the product and may wish for a spawned tile. OnSpin resets the
 * roll and sets the chance that OnSpinWish reads, while CheckWin recounts the board at each call
 * and keeps nothing between calls.
 */
#include "symbols/S1110.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <optional>

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S1110::OnSpin() {
    _roll.Reset();
    cp->SetSpawnPercent(cc<C>()->percent, true);
}

void S1110::OnSpinWish() {
    if (_roll.Roll(cp->SpawnPercent()))
        MakeSpawnWish(GameDeck::Instance().NewSymbolId(), DeckTable::Get(cc<C>()->deck),
                      std::nullopt);
    MakeProductionWish(Product() + CheckWin(), false);
}

int S1110::CheckWin() const {
    const auto& win = cc<C>()->win;
    // Guards every index into win below; a short list costs only the bonus, since OnSpinWish still
    // yields the product.
    if (win.size() < 4) {
        spdlog::error("S1110: symbol {} has {} pattern values, 4 expected", DataID, win.size());
        return 0;
    }
    SymbolList tiles = GetSlotMarkInDeck(win[3]);
    // Also ensures that groups is not empty further down, so groups[0] exists. 13 tiles return 0
    // here.
    if (static_cast<int>(tiles.size()) < HandSize) return 0;

    std::vector<MJ> groups;
    for (const auto& t : tiles) {
        // Tiles with ids 5, 7, 5 become the groups {5, 2} and {7, 1}.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&t](const MJ& g) { return g.id == t->DataID; });
        if (it == groups.end())
            groups.push_back(MJ{t->DataID, 1});
        else
            it->count += 1;
    }
    // Stable, so groups of equal size keep the order in which they first appear.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const MJ& a, const MJ& b) { return a.count < b.count; });

    if (groups[0].count >= HandSize) return win[0];
    if (groups.size() >= 2 && groups[0].count + groups[1].count >= HandSize) return win[1];
    if (groups.size() >= 4 && groups[3].count >= 3) return win[2];
    return 0;
}

}  // namespace com::ostrune::fennicrest
