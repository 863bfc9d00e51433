/*
 * Answers every neighbour query with Widening(), whatever the symbol or offsets.
 */
#include "symbols/S2060.h"

namespace com::ostrune::fennicrest {

bool S2060::IsNeighbor(Symbol& s, int x0, int y0) {
    return Widening();
}

}  // namespace com::ostrune::fennicrest
