#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product, multiplies every neighbour of `deck` by `mult` and, once per spin on
// its spawn chance, spawns a mark from the same deck.
class S1062 : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        int deck = 0;
        double mult = 0.0;
        void Fields(ConfigFields& f) override {
            f.Int("percent", percent);
            f.Int("deck", deck);
            f.Double("mult", mult);
        }
    };

    bool done = false;
    SpawnRandomCmp* cp = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<SpawnRandomCmp>(); }
    void OnSpin() override;
    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
