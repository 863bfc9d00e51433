/*
 * Use walks the deck and adds each entry under a new instance id, so repeated ids add separate
 * symbols.
 */
#include "symbols/S2033.h"

#include "core/GameDeck.h"
#include "core/GameSlot.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S2033::OnUse() {
    auto& slot = GameSlot::Instance();
    for (int id : DeckTable::Get(cc<C>()->deck))
        slot.AddSymbol(id, GameDeck::Instance().NewSymbolId(), true);
}

}  // namespace com::ostrune::fennicrest
