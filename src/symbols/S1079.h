#pragma once
#include <vector>

#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Eats every neighbour whose id is in `Deck` and earns that neighbour's yield times `Mult`.
// Both are built afresh each spin from `deck` and `mult`; items may widen them for the spin.
class S1079 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        double mult = 0.0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Double("mult", mult);
        }
    };

    double Mult = 1.0;
    std::vector<int> Deck;

    void OnSpin() override;
    void OnSpinWish() override;
    void OnSpinEnd() override;
};

}  // namespace com::ostrune::fennicrest
