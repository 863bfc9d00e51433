#include "symbols/S2007.h"

#include <algorithm>

#include "core/GameSlot.h"

namespace com::ostrune::fennicrest {

namespace {
// The group grown from `start`: neighbours of members that share its id. A neighbour finder
// may make the relation one-sided, so every start is measured on its own.
size_t GroupSize(Symbol* start) {
    auto& slot = GameSlot::Instance();
    std::vector<Symbol*> group{start};
    for (size_t i = 0; i < group.size(); ++i) {
        for (const auto& n : slot.GetNearSlots(group[i]->x, group[i]->y)) {
            if (n->DataID != start->DataID) continue;
            if (std::find(group.begin(), group.end(), n) == group.end()) group.push_back(n);
        }
    }
    return group.size();
}
}  // namespace

void S2007::OnSpinWish() {
    const int count = cc<C>()->count;
    size_t largest = 0;
    for (Symbol* s : GameSlot::Instance().MarksInSlot()) {
        if (s->DataID <= 1000) continue;
        largest = std::max(largest, GroupSize(s));
        if (static_cast<int>(largest) >= count) break;  // the answer cannot change any more
    }
    if (static_cast<int>(largest) >= count) MakeProductionWish(Product(), false);
}

}  // namespace com::ostrune::fennicrest
