#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Eats every neighbour of `deck` and earns `add` more for each one it has ever eaten.
// The growth is kept for the rest of the run and shown signed in its bottom-left corner.
class S1041 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        int add = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Int("add", add);
        }
    };

    int _grow = 0;

    void PersistFields(PersistFieldList& fields) override;
    void OnSpinWish() override;
    void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) override;
};

}  // namespace com::ostrune::fennicrest
