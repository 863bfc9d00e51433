/*
 * Wishes itself eaten in every spin it plays and grants its tokens in OnConsumed.
 */
#include "symbols/S1055.h"

#include "core/GameController.h"

namespace com::ostrune::fennicrest {

void S1055::OnSpinWish() {
    MakeProductionWish(Product(), false);
    MakeConsumWish(InstID, true);
}

void S1055::OnConsumed(Symbol& s) {
    if (s.InstID != InstID) return;
    const C* c = cc<C>();
    auto& controller = GameController::Instance();
    // Added to the shared counters, so several such marks stack.
    controller.TokenRemove += c->remove;
    controller.TokenReroll += c->reroll;
}

}  // namespace com::ostrune::fennicrest
