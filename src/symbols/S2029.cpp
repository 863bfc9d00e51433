/*
 * Advances a persisted spin count and adds to the controller's token totals on multiples of the
 * period.
 */
#include "symbols/S2029.h"

#include <spdlog/spdlog.h>

#include "core/GameController.h"

namespace com::ostrune::fennicrest {

void S2029::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void S2029::OnSpin() {
    const C* c = cc<C>();
    _turn += 1;
    if (c->turn <= 0) {
        spdlog::warn("S2029: symbol {} has period {}; a period must be positive", DataID, c->turn);
        return;
    }
    // With turn 4, counts 4 and 8 pay; the check above keeps zero out of this modulo.
    if (_turn % c->turn != 0) return;
    auto& controller = GameController::Instance();
    controller.TokenRemove += c->remove;
    controller.TokenReroll += c->reroll;
}

}  // namespace com::ostrune::fennicrest
