#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and eats every neighbour of `deck`; once it has eaten, it eats itself.
// With nothing to eat it stays.
class S1021 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        void Fields(ConfigFields& f) override { f.Int("deck", deck); }
    };

    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
