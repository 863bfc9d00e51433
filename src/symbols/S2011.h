#pragma once
#include "core/GameSlot.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product while at most `count` empty marks stand on the board.
// A full board earns, a sparse one does not.
class S2011 : public Symbol {
  public:
    struct C : SymbolConfig {
        int count = 0;
        void Fields(ConfigFields& f) override { f.Int("count", count); }
    };

    void OnSpinWish() override {
        int empties = static_cast<int>(GetSlotMarkByPrototype(GameSlot::EmptyID).size());
        if (empties <= cc<C>()->count) MakeProductionWish(Product(), false);
    }
};

}  // namespace com::ostrune::fennicrest
