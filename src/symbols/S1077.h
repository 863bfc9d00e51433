#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product, and `add` more from its `turn`-th spin on. Until then its top-left
// corner counts down; afterwards the bottom-left corner shows the bonus.
class S1077 : public Symbol {
  public:
    struct C : SymbolConfig {
        int turn = 0;
        int add = 0;
        void Fields(ConfigFields& f) override {
            f.Int("turn", turn);
            f.Int("add", add);
        }
    };

    int _turns = 0;

    int Product() const override;
    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) override;
};

}  // namespace com::ostrune::fennicrest
