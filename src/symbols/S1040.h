#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and, in its `turn`-th spin, turns into `symbol`.
// Its top-left corner counts down the spins it has left.
class S1040 : public Symbol {
  public:
    struct C : SymbolConfig {
        int turn = 0;
        int symbol = 0;
        void Fields(ConfigFields& f) override {
            f.Int("turn", turn);
            f.Int("symbol", symbol);
        }
    };

    int _turns = 0;
    bool done = false;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnSpinWish() override;
    void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) override;
};

}  // namespace com::ostrune::fennicrest
