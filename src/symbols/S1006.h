#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// On a `percent` chance, eats one random removable neighbour and earns `add` more this spin.
// The roll happens once per spin, when the reels stop.
class S1006 : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        int add = 0;
        void Fields(ConfigFields& f) override {
            f.Int("percent", percent);
            f.Int("add", add);
        }
    };

    void OnSpin() override;
};

}  // namespace com::ostrune::fennicrest
