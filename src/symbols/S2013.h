#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// At every spin, each mark of `deck` on the board is eaten on its own chance `percent`.
// One roll per mark, in board order.
class S2013 : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        int deck = 0;
        void Fields(ConfigFields& f) override {
            f.Int("percent", percent);
            f.Int("deck", deck);
        }
    };

    void OnSpin() override {
        const C* c = cc<C>();
        for (const auto& s : GetSlotMarkInDeck(c->deck))
            if (Bingo(c->percent)) MakeConsumWish(s->InstID, true);
    }
};

}  // namespace com::ostrune::fennicrest
