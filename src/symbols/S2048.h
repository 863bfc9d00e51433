#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// For this turn, scales the spawn chance of every spawner of `deck` on the board by `mult`
// and feeds each of them its own product. Marks of the deck without a spawn chance get neither.
class S2048 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        double mult = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Double("mult", mult);
        }
    };

    void OnSpin() override {
        const C* c = cc<C>();
        for (const auto& s : GetSlotMarkInDeck(c->deck)) {
            auto* spawn = s->GetComponent<SpawnRandomCmp>();
            if (!spawn) continue;
            spawn->ScaleSpawnPercent(c->mult);
            MakeCoinAddWish(InstID, s->InstID, Product(), true);
        }
    }
};

}  // namespace com::ostrune::fennicrest
