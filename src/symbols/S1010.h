#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and multiplies the coins of every neighbour of `deck` by `mult`.
// Several multipliers on one symbol stack by product.
class S1010 : public Symbol {
  public:
    struct C : SymbolConfig {
        double mult = 0;
        int deck = 0;
        void Fields(ConfigFields& f) override {
            f.Double("mult", mult);
            f.Int("deck", deck);
        }
    };

    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
