#include "symbols/S2060.h"

#include <algorithm>

namespace com::ostrune::fennicrest {

void S2060::PersistFields(PersistFieldList& fields) {
    Symbol::PersistFields(fields);
    fields.Int("_turn", _turn);
}

void S2060::OnInit(int id, SymbolPrototype& p) {
    GameSlot::Instance().AddFinder(std::dynamic_pointer_cast<INeighborFinder>(shared_from_this()));
}

bool S2060::Widening() {
    const int turn = cc<C>()->turn;
    // A period of 0 or less is a data fault: never on, rather than a division by zero.
    if (!active || turn <= 0 || _turn % turn != 0) return false;
    // A consumed or removed item keeps its flags; only one still on the board takes part.
    return GameSlot::Instance().InPlay(*this);
}

bool S2060::IsNeighbor(Symbol& s, int x0, int y0) {
    return Widening();
}

}  // namespace com::ostrune::fennicrest
