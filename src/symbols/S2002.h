#pragma once
#include "core/GameSlot.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product while at least `count` empty marks stand on the board.
// A crowded board earns it nothing.
class S2002 : public Symbol {
  public:
    struct C : SymbolConfig {
        int count = 0;
        void Fields(ConfigFields& f) override { f.Int("count", count); }
    };

    void OnSpinWish() override {
        int empties = static_cast<int>(GetSlotMarkByPrototype(GameSlot::EmptyID).size());
        if (empties >= cc<C>()->count) MakeProductionWish(Product(), false);
    }
};

}  // namespace com::ostrune::fennicrest
