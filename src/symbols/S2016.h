#pragma once
#include "core/Draws.h"
#include "core/Symbol.h"
#include "data/DeckTable.h"

namespace com::ostrune::fennicrest {

// Earns its product from every eaten symbol of `deck`, whoever eats it.
// The coins are credited to the item with the eaten symbol as their source.
class S2016 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        void Fields(ConfigFields& f) override { f.Int("deck", deck); }
    };

    void OnConsumed(Symbol& s) override {
        const auto& deck = DeckTable::Get(cc<C>()->deck);
        if (Extensions::Contains(deck, s.DataID))
            MakeCoinAddWish(s.InstID, InstID, Product(), true);
    }
};

}  // namespace com::ostrune::fennicrest
