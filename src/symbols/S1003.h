#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Eats every neighbour of its deck and, for this spin, earns `add` more per symbol eaten.
// The count restarts at every spin.
class S1003 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        int add = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Int("add", add);
        }
    };

    int nAdd = 0;

    void OnSpin() override { nAdd = 0; }
    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
