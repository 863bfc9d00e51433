#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and, once per spin on its spawn chance, spawns a mark from `deck`.
// Other symbols may raise, add to or scale that chance and its rarity weights.
class S1008 : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        int deck = 0;
        void Fields(ConfigFields& f) override {
            f.Int("percent", percent);
            f.Int("deck", deck);
        }
    };

    SpawnRandomCmp* cp = nullptr;
    bool _done = false;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<SpawnRandomCmp>(); }
    void OnSpin() override;
    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
