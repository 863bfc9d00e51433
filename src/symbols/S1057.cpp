/*
 * Hands its rarity weights to the dealer's shared config, then tests its saved spin count against
 * the limit.
 */
#include "symbols/S1057.h"

#include "core/Dealer.h"

namespace com::ostrune::fennicrest {

void S1057::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void S1057::OnSpin() {
    _turn += 1;
    cp->SetTimes(1, true);
}

// Repeated passes assign the same weights again, which changes nothing.
void S1057::OnSpinWish() {
    MakeProductionWish(Product(), false);
    // Missing rarities count as weight 0.
    Dealer::Instance().Cfg.insureOneMarkRarity = WeightScale::Parse(cc<C>()->rare);
    if (cp->IsOver(_turn)) MakeConsumWish(InstID, true);
}

}  // namespace com::ostrune::fennicrest
