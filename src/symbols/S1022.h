#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product; in the spin it is eaten, it yields `add` instead when that is more.
// Its production wish keeps the larger of the two.
class S1022 : public Symbol {
  public:
    struct C : SymbolConfig {
        int add = 0;
        void Fields(ConfigFields& f) override { f.Int("add", add); }
    };

    void OnSpinWish() override { MakeProductionWish(Product(), false); }
    void OnConsumed(Symbol& s) override {
        if (s.InstID == InstID) MakeProductionWish(cc<C>()->add, false);
    }
};

}  // namespace com::ostrune::fennicrest
