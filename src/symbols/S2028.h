#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// While switched on, every kind in `deck` is worth this item's product more and has rarity
// `rare`; switching it off takes the bonus back and restores the rarity of the table row.
class S2028 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        int rare = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Int("rare", rare);
        }
    };

    void OnToggle(bool on) override;
};

}  // namespace com::ostrune::fennicrest
