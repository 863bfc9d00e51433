#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and, once per spin on its spawn chance, spawns a mark from `deck`;
// in its `turn`-th spin it eats itself. Its top-left corner counts down the spins left.
class S1045 : public Symbol {
  public:
    struct C : SymbolConfig {
        int turn = 0;
        int percent = 0;
        int deck = 0;
        void Fields(ConfigFields& f) override {
            f.Int("turn", turn);
            f.Int("percent", percent);
            f.Int("deck", deck);
        }
    };

    bool done = false;
    int _turn = 0;
    SpawnRandomCmp* cp = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<SpawnRandomCmp>(); }
    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnSpinWish() override;
    void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) override;
};

}  // namespace com::ostrune::fennicrest
