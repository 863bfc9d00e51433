#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product; when it is eaten it leaves `count` marks drawn from `deck` behind.
// The draws use the rarity weights its spawn component holds at that moment.
class S1017 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        int count = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Int("count", count);
        }
    };

    SpawnRandomCmp* cp = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<SpawnRandomCmp>(); }
    void OnSpinWish() override { MakeProductionWish(Product(), false); }
    void OnConsumed(Symbol& s) override;
};

}  // namespace com::ostrune::fennicrest
