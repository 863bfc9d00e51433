#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// When used, one of every id of `deck` joins the board at once, in list order; a mark takes
// the first empty cell, or waits for the next spin when there is none.
class S2033 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        void Fields(ConfigFields& f) override { f.Int("deck", deck); }
    };

    void OnUse() override;
};

}  // namespace com::ostrune::fennicrest
