#pragma once
#include "core/Dealer.h"
#include "core/Symbol.h"

namespace com::ostrune::fennicrest {

// At the start of every task, queues `count` extra item offers of three options each.
// No coins of its own.
class S2050 : public Symbol {
  public:
    struct C : SymbolConfig {
        int count = 0;
        void Fields(ConfigFields& f) override { f.Int("count", count); }
    };

    void OnTaskBegin() override { Dealer::Instance().AddItemDealRequest(cc<C>()->count); }
};

}  // namespace com::ostrune::fennicrest
