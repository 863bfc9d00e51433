#pragma once
#include <algorithm>

#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields `add` coins less `sub` for every kind of ordinary mark that appears at least twice
// on the board, never less than 0.
class S2057 : public Symbol {
  public:
    struct C : SymbolConfig {
        int sub = 0;
        int add = 0;
        void Fields(ConfigFields& f) override {
            f.Int("sub", sub);
            f.Int("add", add);
        }
    };

    void OnSpin() override {
        const C* c = cc<C>();
        const int n = GetNoSoloMarkCount();
        MakeProductionWish(std::max(0, c->add - n * c->sub), false);
    }
};

}  // namespace com::ostrune::fennicrest
