#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Eats every ordinary mark of rarity 1 in its row, itself included when it is of rarity 1,
// and grows by `add` for good per mark eaten; the growth is shown signed bottom left.
class S1093 : public Symbol {
  public:
    struct C : SymbolConfig {
        int add = 0;
        void Fields(ConfigFields& f) override { f.Int("add", add); }
    };

    int _grow = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) override;
};

}  // namespace com::ostrune::fennicrest
