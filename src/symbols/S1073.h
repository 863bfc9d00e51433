#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and, once per spin on its spawn chance, spawns a mark from `deck`; after
// `count` spawns it eats itself. Its top-left corner counts down the spawns left.
class S1073 : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        int deck = 0;
        int count = 0;
        void Fields(ConfigFields& f) override {
            f.Int("percent", percent);
            f.Int("deck", deck);
            f.Int("count", count);
        }
    };

    int _nSpawn = 0;
    bool done = false;
    SpawnRandomCmp* cp = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<SpawnRandomCmp>(); }
    void PersistFields(PersistFieldList& fields) override;
    void OnSpin() override;
    void OnSpinWish() override;
    void OnBind(CellImage& img, CellLabel& lbTL, CellLabel& lbTR, CellLabel& lbBL) override;
};

}  // namespace com::ostrune::fennicrest
