#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Eats every mark of `deck` on the board; each eaten symbol of `deck` makes it worth its
// product more for good, up to `max`. It yields what it is worth.
class S2020 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        int max = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Int("max", max);
        }
    };

    int _coin = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpinWish() override;
    void OnConsumed(Symbol& s) override;
};

}  // namespace com::ostrune::fennicrest
