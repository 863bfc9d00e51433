#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product plus `add` for every other mark of its own id on the board.
// Alone it yields just its product.
class S1039 : public Symbol {
  public:
    struct C : SymbolConfig {
        int add = 0;
        void Fields(ConfigFields& f) override { f.Int("add", add); }
    };

    void OnSpinWish() override {
        int count = static_cast<int>(GetSlotMarkByPrototype(DataID).size());
        MakeProductionWish(Product() + cc<C>()->add * (count - 1), false);
    }
};

}  // namespace com::ostrune::fennicrest
