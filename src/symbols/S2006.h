#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product once some kind of ordinary mark has `count` or more copies on the board.
// Rewards a board built around one kind.
class S2006 : public Symbol {
  public:
    struct C : SymbolConfig {
        int count = 0;
        void Fields(ConfigFields& f) override { f.Int("count", count); }
    };

    void OnSpinWish() override {
        if (GetMaxMarkCount() >= cc<C>()->count) MakeProductionWish(Product(), false);
    }
};

}  // namespace com::ostrune::fennicrest
