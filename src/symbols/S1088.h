#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Feeds `add` coins to every empty neighbour and yields its product; with no empty neighbour
// it yields `consume` more instead and eats itself.
class S1088 : public Symbol {
  public:
    struct C : SymbolConfig {
        int add = 0;
        int consume = 0;
        void Fields(ConfigFields& f) override {
            f.Int("add", add);
            f.Int("consume", consume);
        }
    };

    void OnSpin() override;
};

}  // namespace com::ostrune::fennicrest
