#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Scales this turn's mark offer rarity weights by `rare` to the power of the number of marks
// of `deck` on the board, one factor per rarity 1 to 4.
class S2015 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        std::vector<double> rare;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.DoubleArray("rare", rare);
        }
    };

    void OnSpin() override;
};

}  // namespace com::ostrune::fennicrest
