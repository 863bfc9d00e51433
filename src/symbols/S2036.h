#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Widens the diet and the factor of every deck eater (S1079) of id `symbol` on the board for
// this spin: the ids of `deck` join its Deck and its Mult is scaled by `mult`.
class S2036 : public Symbol {
  public:
    struct C : SymbolConfig {
        int symbol = 0;
        int deck = 0;
        double mult = 0;
        void Fields(ConfigFields& f) override {
            f.Int("symbol", symbol);
            f.Int("deck", deck);
            f.Double("mult", mult);
        }
    };

    void OnSpin() override;
};

}  // namespace com::ostrune::fennicrest
