/*
 * Accepts a neighbour only when x0 is 0 and Widening() holds.
 */
#include "symbols/S2052.h"

namespace com::ostrune::fennicrest {

bool S2052::IsNeighbor(Symbol& s, int x0, int y0) {
    return x0 == 0 && Widening();
}

}  // namespace com::ostrune::fennicrest
