#pragma once
#include <vector>

#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// For this turn, shifts the rarity weights of every spawner of `deck` on the board by `rare`,
// one factor per rarity 1 to 4.
class S2046 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        std::vector<double> rare;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.DoubleArray("rare", rare);
        }
    };

    void OnSpin() override {
        const C* c = cc<C>();
        for (const auto& s : GetSlotMarkInDeck(c->deck))
            if (auto* spawn = s->GetComponent<SpawnRandomCmp>()) spawn->ScaleSpawnWeight(c->rare);
    }
};

}  // namespace com::ostrune::fennicrest
