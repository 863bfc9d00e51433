#include "symbols/S2036.h"

#include "data/DeckTable.h"
#include "symbols/S1079.h"

namespace com::ostrune::fennicrest {

void S2036::OnSpin() {
    const C* c = cc<C>();
    const auto& ids = DeckTable::Get(c->deck);
    for (const auto& s : GetSlotMarkByPrototype(c->symbol)) {
        // A row of that id with another class is a data fault; leave it alone.
        auto* eater = dynamic_cast<S1079*>(s);
        if (!eater) continue;
        eater->Deck.insert(eater->Deck.end(), ids.begin(), ids.end());
        eater->Mult *= c->mult;
    }
}

}  // namespace com::ostrune::fennicrest
