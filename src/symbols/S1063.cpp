#include "symbols/S1063.h"

#include "core/Dealer.h"

namespace com::ostrune::fennicrest {

void S1063::OnSpin() {
    const C* c = cc<C>();
    bool hit = Bingo(c->percent);
    auto& cfg = Dealer::Instance().Cfg;
    // A failed roll writes false too: the last of several copies decides.
    if (c->choose != 0)
        cfg.forced = hit;
    else
        cfg.pass = hit;
    MakeProductionWish(Product(), hit);
}

}  // namespace com::ostrune::fennicrest
