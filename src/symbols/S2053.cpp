#include "symbols/S2053.h"

#include "core/GameController.h"

namespace com::ostrune::fennicrest {

void S2053::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void S2053::OnTurnBegin() {
    const C* c = cc<C>();
    _turn += 1;
    auto& controller = GameController::Instance();
    // A period of 0 or less is a data fault: never grant, rather than divide by zero.
    if (controller.TokenRemove >= c->threshold && c->turn > 0 && _turn % c->turn == 0)
        controller.TokenRemove += c->token;
}

}  // namespace com::ostrune::fennicrest
