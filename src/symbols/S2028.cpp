#include "symbols/S2028.h"

#include "core/GameDeck.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

void S2028::OnToggle(bool on) {
    const C* c = cc<C>();
    // Read once: the deck may name this item's own kind.
    const int bonus = on ? Product() : -Product();
    for (int id : DeckTable::Get(c->deck)) {
        auto p = GameDeck::Instance().GetPrototype(id);
        if (!p) continue;
        p->product += bonus;
        p->rarity = on ? c->rare : p->D->rarity;
    }
}

}  // namespace com::ostrune::fennicrest
