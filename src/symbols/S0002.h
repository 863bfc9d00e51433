#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// The lock mark: blocks a cell for `turn` spins, then consumes itself.
// Its top-left corner counts down the spins it has left.
class S0002 : public Symbol {
  public:
    struct C : SymbolConfig {
        int turn = 0;
        void Fields(ConfigFields& f) override { f.Int("turn", turn); }
    };

    int _turns = 0;
    bool done = false;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnSpinWish() override;
    void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) override;
};

}  // namespace com::ostrune::fennicrest
