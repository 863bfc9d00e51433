#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Multiplies the coins of every mark of `deck` on the board by `mult`.
// It earns nothing itself.
class S2023 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        double mult = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Double("mult", mult);
        }
    };

    void OnSpinWish() override {
        const C* c = cc<C>();
        for (const auto& s : GetSlotMarkInDeck(c->deck)) MakeCoinMultWish(s->InstID, c->mult);
    }
};

}  // namespace com::ostrune::fennicrest
