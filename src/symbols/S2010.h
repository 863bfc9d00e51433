#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Pays its product after a spin whose board money, in whole coins, is a positive multiple
// of `perio`.
class S2010 : public Symbol {
  public:
    struct C : SymbolConfig {
        int perio = 0;
        void Fields(ConfigFields& f) override { f.Int("perio", perio); }
    };

    void OnSpinEnd() override;
};

}  // namespace com::ostrune::fennicrest
