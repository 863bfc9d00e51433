#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Raises the spawn chance of every mark of `deck` on the board to `percent` and adds `add`
// coins to each of them. Marks without a spawn chance only get the coins.
class S2032 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        int add = 0;
        int percent = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Int("add", add);
            f.Int("percent", percent);
        }
    };

    void OnSpin() override {
        const C* c = cc<C>();
        for (const auto& s : GetSlotMarkInDeck(c->deck))
            if (auto* spawn = s->GetComponent<SpawnRandomCmp>())
                spawn->SetSpawnPercent(c->percent, true);
    }
    void OnSpinWish() override {
        const C* c = cc<C>();
        for (const auto& s : GetSlotMarkInDeck(c->deck))
            MakeCoinAddWish(InstID, s->InstID, c->add, true);
    }
};

}  // namespace com::ostrune::fennicrest
