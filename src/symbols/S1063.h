#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and, on a `percent` chance, forces this turn's offer (`choose` set) or
// skips it (`choose` 0); the production is animated when the roll succeeds.
class S1063 : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        int choose = 0;
        void Fields(ConfigFields& f) override {
            f.Int("percent", percent);
            f.Int("choose", choose);
        }
    };

    void OnSpin() override;
};

}  // namespace com::ostrune::fennicrest
