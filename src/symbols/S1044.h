#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and eats itself in its `turn`-th spin; whenever it is eaten it yields
// `add` more that spin and, when `symbol` is set, spawns it. Its top-left corner counts down.
class S1044 : public Symbol {
  public:
    struct C : SymbolConfig {
        int turn = 0;
        int add = 0;
        int symbol = 0;
        void Fields(ConfigFields& f) override {
            f.Int("turn", turn);
            f.Int("add", add);
            f.Int("symbol", symbol);
        }
    };

    int _turn = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override { _turn += 1; }
    void OnSpinWish() override;
    void OnConsumed(Symbol& s) override;
    void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) override;
};

}  // namespace com::ostrune::fennicrest
