#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product and, on a `percent` chance rolled once per spin, `add` more,
// animated when the roll succeeds.
class S1066 : public Symbol {
  public:
    struct C : SymbolConfig {
        int percent = 0;
        int add = 0;
        void Fields(ConfigFields& f) override {
            f.Int("percent", percent);
            f.Int("add", add);
        }
    };

    void OnSpin() override {
        const C* c = cc<C>();
        bool hit = Bingo(c->percent);
        MakeProductionWish(Product() + (hit ? c->add : 0), hit);
    }
};

}  // namespace com::ostrune::fennicrest
