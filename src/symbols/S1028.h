#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and, once per spin, rolls each (percent, symbol id) pair of `spawns`
// in order, spawning the symbol of every pair whose chance succeeds.
class S1028 : public Symbol {
  public:
    struct C : SymbolConfig {
        std::vector<int> spawns;
        void Fields(ConfigFields& f) override { f.IntArray("spawns", spawns); }
    };

    bool done = false;
    SpawnRandomCmp* cp = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { cp = AddComponent<SpawnRandomCmp>(); }
    void OnSpin() override { done = false; }
    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
