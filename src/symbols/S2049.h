#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// For this turn, lets every mark of `deck` on the board that looks for neighbours reach every
// mark on the board instead of the cells around it.
class S2049 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        void Fields(ConfigFields& f) override { f.Int("deck", deck); }
    };

    void OnSpin() override {
        for (const auto& s : GetSlotMarkInDeck(cc<C>()->deck))
            if (auto* finder = s->GetComponent<NeighborFinderCmp>()) finder->FindAll = true;
    }
};

}  // namespace com::ostrune::fennicrest
