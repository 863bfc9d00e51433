#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// For this turn, raises the effective-times limit of every mark of `deck` on the board to
// `count` (kept when already higher), so those marks act longer.
class S2047 : public Symbol {
  public:
    struct C : SymbolConfig {
        int deck = 0;
        int count = 0;
        void Fields(ConfigFields& f) override {
            f.Int("deck", deck);
            f.Int("count", count);
        }
    };

    void OnSpin() override {
        const C* c = cc<C>();
        for (const auto& s : GetSlotMarkInDeck(c->deck))
            if (auto* times = s->GetComponent<EffectiveTimesCmp>()) times->SetTimes(c->count, true);
    }
};

}  // namespace com::ostrune::fennicrest
