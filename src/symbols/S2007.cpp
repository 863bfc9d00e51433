#include "symbols/S2007.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/BoardPlace.h"
#include "core/GameSlot.h"

namespace com::ostrune::fennicrest {

namespace {
// Fills `group` with the group grown from `start`: neighbours of members that share its id.
void GrowGroup(Symbol* start, std::vector<Symbol*>& group) {
    auto& slot = GameSlot::Instance();
    group.assign(1, start);
    for (size_t i = 0; i < group.size(); ++i) {
        for (Symbol* n : slot.GetNearSlots(group[i]->x, group[i]->y)) {
            if (n->DataID != start->DataID) continue;
            if (std::find(group.begin(), group.end(), n) == group.end()) group.push_back(n);
        }
    }
}

// The largest group found by growing one from each mark. Without a finder a mark already met
// in a group has that very group; with one, the relation may be one-sided and every start is
// measured on its own.
size_t GroupsWalked(bool mutual) {
    thread_local std::vector<Symbol*> group, met;
    met.clear();
    size_t largest = 0;
    for (Symbol* s : GameSlot::Instance().MarksInSlot()) {
        if (s->DataID <= 1000) continue;
        if (mutual && std::find(met.begin(), met.end(), s) != met.end()) continue;
        GrowGroup(s, group);
        largest = std::max(largest, group.size());
        if (mutual) met.insert(met.end(), group.begin(), group.end());
    }
    return largest;
}

// The largest group on the board. A spin gathers wishes again and again over an unchanged
// board, so the answer is kept for as long as the board stands as it is and being neighbours
// is mutual (a finder's answer may change with its turn while the board stands still).
size_t LargestGroup() {
    auto& slot = GameSlot::Instance();
    const bool mutual = slot.NeighborsAreMutual();
    thread_local struct {
        const GameSlot* slot = nullptr;
        uint64_t epoch = 0;
        size_t largest = 0;
    } kept;
    if (mutual && kept.slot == &slot && kept.epoch == BoardEpoch) return kept.largest;
    const std::optional<size_t> byCells = slot.LargestKindGroup();  // none while one widens
    const size_t largest = byCells ? *byCells : GroupsWalked(mutual);
    if (mutual) kept = {&slot, BoardEpoch, largest};
    return largest;
}
}  // namespace

void S2007::OnSpinWish() {
    if (static_cast<int>(LargestGroup()) >= cc<C>()->count) MakeProductionWish(Product(), false);
}

}  // namespace com::ostrune::fennicrest
