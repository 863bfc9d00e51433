#pragma once
#include <algorithm>

#include "core/Symbol.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

// Multiplies the coins of every consumed symbol of `deck` by `mult`, so eating those marks
// pays more.
class S2042 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        double mult = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Double("mult", mult);
        }
    };

    void OnConsumed(Symbol& s) override {
        const C* c = cc<C>();
        const auto& ids = DeckTable::Get(c->deck);
        if (std::ranges::find(ids, s.DataID) != ids.end()) MakeCoinMultWish(s.InstID, c->mult);
    }
};

}  // namespace com::ostrune::fennicrest
