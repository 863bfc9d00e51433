#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and eats every mark of `deck` on the board; every eaten symbol of `deck`,
// whoever eats it, earns it `add` more in that spin.
class S2031 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        int add = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Int("add", add);
        }
    };

    void OnSpinWish() override;
    void OnConsumed(Symbol& s) override;
};

}  // namespace com::ostrune::fennicrest
