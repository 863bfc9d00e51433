#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Feeds `add` coins to every other ordinary mark in its row and yields its product.
// Empty and lock marks get nothing.
class S1089 : public Symbol {
  public:
    struct C : SymbolConfig {
        int add = 0;
        void Fields(ConfigFields& f) override { f.Int("add", add); }
    };

    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
