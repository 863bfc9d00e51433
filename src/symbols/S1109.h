#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and feeds `add1` coins to neighbours of `deck1` and `add2` to neighbours
// of `deck2`; a neighbour in both decks gets the larger of the two, not their sum.
class S1109 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck1 = 0;
        int add1 = 0;
        int deck2 = 0;
        int add2 = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck1", deck1);
            f.Int("add1", add1);
            f.Int("deck2", deck2);
            f.Int("add2", add2);
        }
    };

    void OnSpinWish() override {
        const C* c = cc<C>();
        MakeProductionWish(Product(), false);
        for (const auto& s : GetNeighborsInDeck(c->deck1))
            MakeCoinAddWish(InstID, s->InstID, c->add1, true);
        for (const auto& s : GetNeighborsInDeck(c->deck2))
            MakeCoinAddWish(InstID, s->InstID, c->add2, true);
    }
};

}  // namespace com::ostrune::fennicrest
