#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Eats every removable neighbour, multiplying each by `mult` as it goes, then eats itself;
// it yields its product in that spin.
class S1069 : public Symbol {
  public:
    struct C : SymbolConfig {
        double mult = 0.0;
        void Fields(ConfigFields& f) override { f.Double("mult", mult); }
    };

    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
