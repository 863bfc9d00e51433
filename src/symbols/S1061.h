#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product for one spin and eats itself; whenever it is eaten it brings back up to
// `count` marks of other kinds that were eaten earlier in the run, picked at random.
class S1061 : public Symbol {
  public:
    struct C : SymbolConfig {
        int count = 0;
        void Fields(ConfigFields& f) override { f.Int("count", count); }
    };

    void OnSpinWish() override;
    void OnConsumed(Symbol& s) override;
};

}  // namespace com::ostrune::fennicrest
