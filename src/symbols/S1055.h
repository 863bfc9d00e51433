#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product for one spin and eats itself; whenever it is eaten the player gets
// `remove` remove tokens and `reroll` reroll tokens.
class S1055 : public Symbol {
  public:
    struct C : SymbolConfig {
        int remove = 0;
        int reroll = 0;
        void Fields(ConfigFields& f) override {
            f.Int("remove", remove);
            f.Int("reroll", reroll);
        }
    };

    void OnSpinWish() override;
    void OnConsumed(Symbol& s) override;
};

}  // namespace com::ostrune::fennicrest
