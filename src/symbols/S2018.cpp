/*
 * Counts spins and raises the dealer's turn chance on multiples of the period.
 */
#include "symbols/S2018.h"

#include <spdlog/spdlog.h>

#include "core/Dealer.h"

namespace com::ostrune::fennicrest {

void S2018::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void S2018::OnSpin() {
    const C* c = cc<C>();
    _turn += 1;
    // Guards the modulo below against zero; the spin has already been counted by then.
    if (c->turn <= 0) {
        spdlog::warn("S2018: symbol {} has period {}; a period must be positive", DataID, c->turn);
        return;
    }
    if (_turn % c->turn == 0) Dealer::Instance().Cfg.turnChance += c->chance;
}

}  // namespace com::ostrune::fennicrest
