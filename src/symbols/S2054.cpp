#include "symbols/S2054.h"

#include <algorithm>

#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S2054::OnInit(int id, SymbolPrototype& p) {
    GameSlot::Instance().AddConsumeDefender(
        std::dynamic_pointer_cast<IConsumeDefender>(shared_from_this()));
}

bool S2054::IsForbidden(Symbol& s) {
    if (!active) return false;
    const auto& ids = DeckTable::Get(cc<C>()->deck);
    if (std::ranges::find(ids, s.DataID) == ids.end()) return false;
    // A consumed or removed item keeps its flags; only one still on the board protects.
    return GameSlot::Instance().InPlay(*this);
}

}  // namespace com::ostrune::fennicrest
