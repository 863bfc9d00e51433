#pragma once
#include "core/Symbol.h"
#include "symbols/OneRollPerSpin.h"

namespace com::ostrune::fennicrest {

// Yields its product, feeds `add` coins to every neighbour of `deck` and, once per spin on
// its spawn chance, spawns `symbol`.
class S1106 : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        int symbol = 0;
        int deck = 0;
        int add = 0;
        void Fields(ConfigFields& f) override {
            f.Int("percent", percent);
            f.Int("symbol", symbol);
            f.Int("deck", deck);
            f.Int("add", add);
        }
    };

    SpawnRandomCmp* cp = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<SpawnRandomCmp>(); }
    void OnSpin() override;
    void OnSpinWish() override;

  private:
    OneRollPerSpin _roll;
};

}  // namespace com::ostrune::fennicrest
