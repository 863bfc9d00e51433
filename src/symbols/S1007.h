#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and, on a `percent` chance, spoils one random neighbour (its coins x0).
// The roll happens once per spin, when the reels stop.
class S1007 : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        void Fields(ConfigFields& f) override { f.Int("percent", percent); }
    };

    void OnSpin() override;
};

}  // namespace com::ostrune::fennicrest
