#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// While switched on, every kind in `deck` is worth this item's product more; switching it off
// takes the bonus back. The change is to the shared prototypes, so it is saved with the deck.
class S2012 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        void Fields(ConfigFields& f) override { f.Int("deck", deck); }
    };

    void OnToggle(bool on) override;
};

}  // namespace com::ostrune::fennicrest
