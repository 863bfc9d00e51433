#include "symbols/PeriodicWidener.h"

namespace com::ostrune::fennicrest {

void PeriodicWidener::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void PeriodicWidener::OnInit(int id, SymbolPrototype& p) {
    GameSlot::Instance().AddFinder(std::dynamic_pointer_cast<INeighborFinder>(shared_from_this()));
}

bool PeriodicWidener::Widening() {
    const int turn = cc<C>()->turn;
    // A period of 0 or less is a data fault: never on, rather than a division by zero.
    if (!active || turn <= 0 || _turn % turn != 0) return false;
    // A consumed or removed item keeps its flags; only one still on the board takes part.
    return GameSlot::Instance().InPlay(*this);
}

}  // namespace com::ostrune::fennicrest
