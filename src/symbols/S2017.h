#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Puts its product aside after every spin that earned less than `coin`; using it pays out
// everything put aside. The savings are kept with the run.
class S2017 : public Symbol {
  public:
    struct C : SymbolConfig {
        int coin = 0;
        void Fields(ConfigFields& f) override { f.Int("coin", coin); }
    };

    double _amount = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpinEnd() override;
    void OnUse() override;
};

}  // namespace com::ostrune::fennicrest
