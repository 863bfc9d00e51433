#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Feeds `add` coins to every mark of id `s1` it reaches, and raises the spawn chance of every
// mark of id `s2` on the board to `percent`. Its reach may widen to the whole board for a turn.
class S1013 : public Symbol {
  public:
    struct C : SymbolConfig {
        int s1 = 0;
        int add = 0;
        int s2 = 0;
        int percent = 0;
        void Fields(ConfigFields& f) override {
            f.Int("s1", s1);
            f.Int("add", add);
            f.Int("s2", s2);
            f.Int("percent", percent);
        }
    };

    NeighborFinderCmp* finder = nullptr;

    void OnInit(int id, SymbolPrototype& p) override { finder = AddComponent<NeighborFinderCmp>(); }
    void OnSpin() override;
    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
