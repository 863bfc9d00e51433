#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product plus `add` per ordinary neighbour and banks every spin's yield; in the
// spin it is eaten it yields its last yield minus `mult` times the bank, if that is more.
class S1085 : public Symbol {
  public:
    struct C : SymbolConfig {
        int add = 0;
        double mult = 0.0;
        void Fields(ConfigFields& f) override {
            f.Int("add", add);
            f.Double("mult", mult);
        }
    };

    int _amount = 0;
    int _production = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnConsumed(Symbol& s) override;
    void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) override;
};

}  // namespace com::ostrune::fennicrest
