#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields a growing amount: every `count` consumptions of non-empty symbols add `add` coins
// to what it produces at each spin from then on.
class S2056 : public Symbol {
  public:
    struct C : SymbolConfig {
        int count = 0;
        int add = 0;
        void Fields(ConfigFields& f) override {
            f.Int("count", count);
            f.Int("add", add);
        }
    };

    int _consumed = 0;
    int _coin = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override { MakeProductionWish(_coin, false); }
    void OnConsumed(Symbol& s) override;
};

}  // namespace com::ostrune::fennicrest
