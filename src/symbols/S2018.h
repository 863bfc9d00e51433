#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Every `turn`-th spin it is in play, this turn's offers grow by `chance`.
// Its spin count is kept with the run.
class S2018 : public Symbol {
  public:
    struct C : SymbolConfig {
        int turn = 0;
        int chance = 0;
        void Fields(ConfigFields& f) override {
            f.Int("turn", turn);
            f.Int("chance", chance);
        }
    };

    int _turn = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
};

}  // namespace com::ostrune::fennicrest
