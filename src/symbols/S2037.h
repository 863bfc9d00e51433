#pragma once
#include <vector>

#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// For this turn, shifts the rarity weights of every spawner of `deck` on the board by `rare`
// and adds `percent` to its spawn chance.
class S2037 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        int percent = 0;
        std::vector<double> rare;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Int("percent", percent);
            f.DoubleArray("rare", rare);
        }
    };

    void OnSpin() override {
        const C* c = cc<C>();
        for (const auto& s : GetSlotMarkInDeck(c->deck)) {
            auto* spawn = s->GetComponent<SpawnRandomCmp>();
            if (!spawn) continue;
            spawn->ScaleSpawnWeight(c->rare);
            spawn->AddSpawnPercent(c->percent);
        }
    }
};

}  // namespace com::ostrune::fennicrest
