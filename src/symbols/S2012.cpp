#include "symbols/S2012.h"

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S2012::OnToggle(bool on) {
    // Read once: the deck may name this item's own kind.
    const int bonus = on ? Product() : -Product();
    for (int id : DeckTable::Get(cc<C>()->deck))
        if (auto p = GameDeck::Instance().GetPrototype(id)) p->product += bonus;
}

}  // namespace com::ostrune::fennicrest
