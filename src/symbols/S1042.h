#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and eats itself in its `turn`-th spin; whenever it is eaten it leaves
// `count` marks drawn from `deck` behind. Its top-left corner counts down the spins left.
class S1042 : public Symbol {
  public:
    struct C : SymbolConfig {
        int turn = 0;
        int deck = 0;
        int count = 0;
        void Fields(ConfigFields& f) override {
            f.Int("turn", turn);
            f.Int("deck", deck);
            f.Int("count", count);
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
