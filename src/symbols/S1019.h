#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product, plus `add` when another mark of its own id is on the board.
// How many others there are does not matter.
class S1019 : public Symbol {
  public:
    struct C : SymbolConfig {
        int add = 0;
        void Fields(ConfigFields& f) override { f.Int("add", add); }
    };

    void OnSpinWish() override {
        bool company = GetSlotMarkByPrototype(DataID).size() > 1;
        MakeProductionWish(Product() + (company ? cc<C>()->add : 0), false);
    }
};

}  // namespace com::ostrune::fennicrest
