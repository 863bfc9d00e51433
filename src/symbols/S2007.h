#pragma once
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// Yields its product when some ordinary mark's connected group of its own kind (linked
// through neighbours) has at least `count` members.
class S2007 : public Symbol {
  public:
    struct C : SymbolConfig {
        int count = 0;
        void Fields(ConfigFields& f) override { f.Int("count", count); }
    };

    void OnSpinWish() override;
};

}  // namespace com::ostrune::fennicrest
